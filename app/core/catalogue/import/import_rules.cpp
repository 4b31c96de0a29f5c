/*
 * Implements the import checks without widgets. It validates book names and source marks, decides
 * whether bytes are ASCII, UTF-8 or GBK, converts them to GBK for the libraries, and interprets
 * the engine's packed result and checker messages. Characters GBK cannot hold are found one at a
 * time, with a surrogate pair treated as one character, and described with their code point so the
 * learner knows what to replace. detectEncoding is shared by toGbkText and readableText, so both
 * read a file the same way.
 */
#include "catalogue/import/import_rules.h"

#include <QDir>
#include <QStringDecoder>
#include <QStringList>

#include "gbk.h"
#include "program/gbk_text.h"
#include "program/learner_files.h"

namespace pellacor::import {
namespace {

// An empty array counts as ASCII.
bool isAscii(const QByteArray& bytes) {
  for (char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

std::optional<QString> decodeUtf8(const QByteArray& bytes) {
  // Decodes the whole buffer at once; any invalid sequence sets hasError and the text is
  // discarded.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = decoder(bytes);
  if (decoder.hasError()) return std::nullopt;
  return text;
}

// The first character of a text that GBK cannot hold (a whole surrogate pair counts as one).
QString firstCharGbkLacks(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A high surrogate at the very end of the text is taken alone, with length 1.
    qsizetype len = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    QString c = text.mid(i, len);
    if (!toGbk(c)) return c;
    // Skips the low half of a pair already checked.
    i += len - 1;
  }
  return {};
}

QString describe(const QString& c) {
  // Example: U+1F600 arrives as a pair and becomes 0x1F600; a single character keeps its UTF-16
  // value.
  const char32_t code = c.size() == 2 ? QChar::surrogateToUcs4(c[0], c[1]) : c[0].unicode();
  // An unprintable single character is shown as empty, leaving only its code; a pair is always
  // shown.
  QString shown = c[0].isPrint() || c.size() == 2 ? c : QString();
  // Upper-case hex padded to at least four digits: 0xA0 prints as 00A0 and 0x1F600 as 1F600.
  QString hex = QString::number(static_cast<uint>(code), 16).toUpper().rightJustified(4, u'0');
  return QStringLiteral("“%1”（U+%2）").arg(shown, hex);
}

}  // namespace

// Checks run in a fixed order and the first refusal is returned: empty, '-', '.', path separators,
// control, format or line separators, a character GBK lacks, then a shipped library of the same
// name.
QString bookNameProblem(const QString& name, const QString& installDir) {
  if (name.isEmpty()) return kNoBook;
  if (name.contains(u'-')) return kBookHasDash;
  if (name.contains(u'.')) return kBookHasDot;
  for (QChar c : {QChar(u'/'), QChar(u'\\')})
    if (name.contains(c)) return QStringLiteral("自己命名的题库名中不能使用字符“%1”").arg(c);
  for (QChar c : name)
    if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format || c == QChar::LineSeparator ||
        c == QChar::ParagraphSeparator)
      return QStringLiteral("自己命名的题库名中不能有控制字符或换行，请重新输入。");
  if (QString c = firstCharGbkLacks(name); !c.isEmpty())
    return QStringLiteral("自己命名的题库名中不能使用字符%1，请换个名字").arg(describe(c));
  // Shipped libraries are matched without regard to case, as their names are on the learner's disk.
  const QStringList shipped = QDir(installDir + QStringLiteral("/qtlib")).entryList(QDir::Files);
  // Example: the name "Basic" is refused when qtlib holds "basic.DAT". A missing qtlib folder
  // lists nothing and refuses nothing.
  for (const QString& f : shipped)
    if (f.compare(name + QStringLiteral(".dat"), Qt::CaseInsensitive) == 0) return kBookShipped;
  return {};
}

QString markProblem(const QString& mark) {
  QString c = firstCharGbkLacks(mark);
  return c.isEmpty() ? QString()
                     : QStringLiteral("来源说明中的字符%1不能保存到题库中，请修改来源说明。").arg(describe(c));
}

QString baseNameOf(const QString& path) {
  const QString name = baseFileName(path);
  // Only the last dot is cut, so "a.b.txt" gives "a.b"; a name without a dot is returned whole.
  qsizetype dot = name.lastIndexOf(u'.');
  return dot < 0 ? name : name.left(dot);
}

bool isFileChosen(const QString& answer) {
  // An empty answer, or the bare "*.txt" pattern in any case, means nothing was chosen.
  return !answer.isEmpty() && answer.compare(QStringLiteral("*.txt"), Qt::CaseInsensitive) != 0;
}

Encoding detectEncoding(const QByteArray& bytes) {
  // No text file of questions holds a zero byte; UTF-16 files do.
  if (bytes.contains('\0')) return Encoding::Unknown;
  // With a BOM, the rest must be valid UTF-8 or the file is Unknown; it is never tried as GBK.
  if (bytes.startsWith(kUtf8Bom)) return decodeUtf8(bytes.mid(3)) ? Encoding::Utf8 : Encoding::Unknown;
  // Pure ASCII is checked before UTF-8 because it is valid as both; its bytes are kept unchanged.
  if (isAscii(bytes)) return Encoding::Ascii;
  if (decodeUtf8(bytes)) return Encoding::Utf8;
  // GBK is the last resort, and a failed GBK conversion gives Unknown.
  return gbkToUtf8(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()))) ? Encoding::Gbk
                                                                                           : Encoding::Unknown;
}

GbkText toGbkText(const QByteArray& bytes) {
  GbkText out;
  out.encoding = detectEncoding(bytes);
  switch (out.encoding) {
    case Encoding::Ascii:
    case Encoding::Gbk: out.bytes = bytes; return out;
    case Encoding::Unknown: out.problem = kUnknownEncoding; return out;
    case Encoding::Utf8: break;
  }
  // Detection has already decoded this successfully, so decoding again here yields text.
  const QString text = *decodeUtf8(bytes.startsWith(kUtf8Bom) ? bytes.mid(3) : bytes);
  // If the whole text converts, its GBK bytes are returned; otherwise the first line holding a bad
  // character is reported.
  if (auto gbk = toGbk(text)) {
    out.bytes = *gbk;
    return out;
  }
  // Lines are counted as the checker counts them, so the number matches the learner's editor.
  const QStringList lines = text.split(u'\n');
  for (qsizetype i = 0; i < lines.size(); ++i) {
    QString c = firstCharGbkLacks(lines[i]);
    if (c.isEmpty()) continue;
    out.formatProblem = true;
    out.problem = QStringLiteral(
                      "在第%1行:\r\n这一行中的字符%2不能用GBK编码保存，题库里存放不了它。"
                      "请把它换成别的字符（比如意思相近的汉字或普通标点），保存后再导入。\r\n")
                      .arg(i + 1)
                      .arg(describe(c)) +
                  kQuestionMarker + QStringLiteral("\r\n\r\n") + lines[i].trimmed();
    return out;
  }
  out.problem = kUnknownEncoding;  // not reached: some line must hold the character
  return out;
}

QString readableText(const QByteArray& bytes) {
  // Anything not detected as UTF-8, even Unknown, is read as GBK.
  QString text = detectEncoding(bytes) == Encoding::Utf8
                     ? *decodeUtf8(bytes.startsWith(kUtf8Bom) ? bytes.mid(3) : bytes)
                     : fromGbk(bytes);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

ImportCount splitImportResult(int result) {
  // A negative result, the engine's failure, gives zero counts.
  if (result < 0) return {};
  // Example: 131077 = 2 × 65536 + 5 gives 5 stored and 2 duplicates.
  return {result % 65536, result / 65536};
}

// The offer to show duplicates appears only when at least one duplicate was skipped.
QString importedMessage(const ImportCount& count) {
  if (count.duplicates > 0)
    return QStringLiteral("成功导入%1道题目，另有%2道题目因为重复，没有导入,要看看这些重复题目吗？")
        .arg(count.stored)
        .arg(count.duplicates);
  return QStringLiteral("成功导入%1道题目。").arg(count.stored);
}

std::optional<std::pair<int, int>> faultySelection(const QString& text) {
  qsizetype at = text.indexOf(kQuestionMarker);
  if (at < 0) return std::nullopt;
  // The selection starts just after the marker and past any CR or LF. Its length is 32, or
  // whatever is left if less: 10 remaining characters give length 10. Without a marker there is no
  // selection.
  at += kQuestionMarker.size();
  while (at < text.size() && (text[at] == u'\r' || text[at] == u'\n')) ++at;
  return std::make_pair(static_cast<int>(at), static_cast<int>(qMin<qsizetype>(32, text.size() - at)));
}

}  // namespace pellacor::import
