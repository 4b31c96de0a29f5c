/*
 * Reads and writes the catalogue's and grammar guide's files through the engine libraries,
 * question files through Corvalis and grammar documents through Marlowic. Every path is first
 * turned into GBK bytes for those libraries; a path GBK cannot express becomes empty and makes the
 * function return its empty or failing result before any library call. The scrambled-page reader
 * and writer share kDocumentCapacity, so whatever writeScrambledPage accepts fits the reader's
 * buffer.
 */
#include "catalogue/model/catalogue_io.h"

#include <QDir>
#include <QFileInfo>
#include <cstring>

#include "program/gbk_text.h"
#include "program/libraries.h"

namespace pellacor {
namespace {

// The piece size passed to each read; the buffer has two bytes more and starts zeroed.
constexpr int kGuideLineCapacity = 198;
constexpr qint64 kMaxIndexEntries = 200000;  // the engine's own limit on questions in a library

// GBK path for the libraries; empty when GBK cannot express it.
QByteArray gbkPath(const QString& path) { return toGbk(path).value_or(QByteArray()); }

}  // namespace

std::optional<QStringList> readGuideFile(const QString& path) {
  QByteArray p = gbkPath(path);
  TextFileHandle h{};
  // An unexpressible path and an unopenable file both give nullopt.
  if (p.isEmpty() || VC_CALL(Corvalis, -1, vcOpenFileForVb, &h, p.constData(), "rb") == -1) return std::nullopt;
  QStringList lines;
  char buf[kGuideLineCapacity + 2] = {};
  while (VC_CALL(Corvalis, -1, vcReadFileForVb, &h, buf, kGuideLineCapacity, 1, 1) != -1) lines << fromGbk(buf);
  VC_CALL(Corvalis, -1, vcCloseFileForVb, &h);
  return lines;
}

std::vector<QtIdxEntry> readQuestionIndex(const QString& path) {
  QByteArray p = gbkPath(path);
  // Far more than any library holds: not read, and no room reserved for it.
  if (refuseIfLarger(path, kMaxIndexEntries * qint64(sizeof(QtIdxEntry)))) return {};
  int length = p.isEmpty() ? -1 : VC_CALL(Corvalis, -1, vcGetFileLength, p.constData());
  if (length <= 0) return {};
  // Room follows the byte length plus one entry, and is then cut to the count the read reports; a
  // negative count leaves it empty.
  std::vector<QtIdxEntry> entries(static_cast<size_t>(length) / sizeof(QtIdxEntry) + 1);
  int n = VC_CALL(Corvalis, -1, vcReadAllQtIdx, p.constData(), entries.data(), static_cast<int>(entries.size()));
  entries.resize(static_cast<size_t>(qMax(n, 0)));
  return entries;
}

std::optional<std::vector<int32_t>> libraryAnswers(const QString& path) {
  const int h = openLibraryToRead(path);
  if (h < 0) return std::nullopt;
  // A negative record count becomes zero, and an empty library skips the answers call; the result
  // is clipped to 0..size, so a returned -1 gives an empty list.
  std::vector<int32_t> answers(static_cast<size_t>(qMax(VC_CALL(Corvalis, 0, vcChoiceQtFile_GetRecordNum, h), 0)));
  int got = answers.empty() ? 0 : VC_CALL(Corvalis, 0, vcChoiceQtFile_GetAnswers, h, answers.data());
  VC_CALL(Corvalis, -1, vcChoiceQtFile_Close, h);
  answers.resize(static_cast<size_t>(qBound(0, got, static_cast<int>(answers.size()))));
  return answers;
}

int typicalQuestionCount(const QString& indexPath, int pointNumber) {
  QByteArray p = gbkPath(indexPath);
  if (p.isEmpty()) return -1;
  int32_t points[1] = {pointNumber};
  return VC_CALL(Corvalis, -1, vcChoseQts, p.constData(), 0, -1, -1, 1, points, 0, -2, 99, nullptr, nullptr);
}

std::optional<QString> readScrambledPage(const QString& path) {
  QByteArray buffer(kDocumentCapacity, Qt::Uninitialized);
  return readScrambledPage(path, buffer);
}

std::optional<QString> readScrambledPage(const QString& path, QByteArray& buffer) {
  QByteArray p = gbkPath(path);
  if (p.isEmpty()) return std::nullopt;
  // The caller's buffer is resized to the full capacity on each read, so a buffer that was shrunk
  // earlier still holds a whole document.
  buffer.resize(kDocumentCapacity);
  int n = VC_CALL(Marlowic, -1, vcInitGrammarIdx, p.constData(), buffer.data(), kDocumentCapacity);
  // A zero-length result counts as unreadable, so an empty document also gives nullopt.
  if (n <= 0) return std::nullopt;
  return fromGbk(buffer.constData(), n);
}

QString grammarDocumentBody(const QString& path) {
  std::optional<QString> text = readScrambledPage(path);
  // A replacement character means bytes that did not decode as GBK; such text is replaced by the
  // notice, which is HTML-escaped because the path may hold markup characters.
  if (text && !text->contains(QChar::ReplacementCharacter)) return *text;
  const QString notice = QStringLiteral("语法讲解文件 ") + QDir::toNativeSeparators(path) +
                         QStringLiteral(" 已损坏或无法读取，不能显示这一讲。请重新安装本软件以修复它。");
  return QStringLiteral("<p style=\"color:#c00000\">") + notice.toHtmlEscaped() + QStringLiteral("</p>");
}

bool writeScrambledPage(const QString& path, const QString& text) {
  QByteArray bytes = toGbk(text).value_or(QByteArray());
  // When the whole text does not convert, it is converted one code point at a time, joining
  // surrogate pairs: NUL and characters GBK lacks become character references, so U+1F600 is
  // written as "&#128512;".
  if (bytes.isEmpty() && !text.isEmpty()) {
    bytes.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size();) {
      char32_t cp = text[i].unicode();
      qsizetype len = 1;
      if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        cp = QChar::surrogateToUcs4(text[i], text[i + 1]);
        len = 2;
      }
      auto gbk = cp == 0 ? std::nullopt : toGbk(text.mid(i, len));
      bytes += gbk ? *gbk : QByteArrayLiteral("&#") + QByteArray::number(static_cast<uint>(cp)) + ';';
      i += len;
    }
  }
  QByteArray p = gbkPath(path);
  // The written size must stay strictly below the reader's buffer, and only a library result of 1
  // counts as written.
  if (p.isEmpty() || bytes.size() >= kDocumentCapacity) return false;
  return VC_CALL(Marlowic, -1, vcInitGrammarIdxEx, p.constData(), bytes.constData()) == 1;
}

}  // namespace pellacor
