/*
 * Counts a library's words through the engine, reads the counts back word by word, and looks each
 * word up in the dictionary to build the transfer rows. The engine keeps the last count, so
 * countWordFreq must run before readWordRows. The transfer file is the hand-off between the steps:
 * lookUpWords fills the rows, writeTransferFile stores them, and both exportRtf and writeWorkbook
 * start from that file. writeWorkbook reads it back through readTransferFile and writes the
 * workbook through libxlsxwriter, replacing the target only once the new file is complete.
 */
#include "wordtools/word_freq_rules.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <unistd.h>
#include <xlsxwriter.h>
#include <cstdio>

#include "phonetic_code.h"
#include "practice/int_array_file.h"
#include "program/gbk_text.h"
#include "program/learner_files.h"
#include "program/libraries.h"

namespace pellacor::wordtools {

namespace {

// Fixed buffer sizes for one word, one meaning and one phonetic code as the engine fills them; the
// dictionary calls are given the same sizes.
constexpr int kWordCapacity = 600;
constexpr int kMeaningCapacity = 500;
constexpr int kPhoneticCapacity = 200;
constexpr int kMeaningLimit = 84;

// A word that GBK cannot express becomes empty bytes rather than being dropped, so the rows stay
// in step with the input.
QByteArray gbkOrEmpty(const QString& text) { return toGbk(text).value_or(QByteArray()); }

// Line by line without the line ends.
QList<QByteArray> lines(const QByteArray& bytes) {
  // "3\r\nab\r\n" gives ["3", "ab", ""]: LF splits the lines and a trailing CR is chopped.
  QList<QByteArray> out = bytes.split('\n');
  for (QByteArray& l : out)
    if (l.endsWith('\r')) l.chop(1);
  return out;
}

}  // namespace

int countWordFreq(const QString& libraryFile, const QString& variantFile) {
  const auto variants = toGbk(variantFile);
  const int h = openLibraryToRead(libraryFile);
  // -1 tells the caller that the library could not be opened; nothing is counted.
  if (h < 0) return -1;
  const int n =
      VC_CALL(Corvalis, -1, vcChoiceQtFile_CountWordFreq, h, -1, variants ? variants->constData() : nullptr, nullptr);
  VC_CALL(Corvalis, -1, vcChoiceQtFile_Close, h);
  return n;
}

QVector<WordRow> readWordRows(int order) {
  QVector<WordRow> rows;
  // Handle -1 asks for the size of the last count without counting again; 0 or less gives no rows.
  const int total = VC_CALL(Corvalis, -1, vcChoiceQtFile_CountWordFreq, -1, 0, nullptr, nullptr);
  if (total <= 0) return rows;
  rows.reserve(total);
  char word[kWordCapacity];
  std::vector<int32_t> list;
  for (;;) {
    // The word buffer is cleared before each call, so a call that fills nothing leaves an empty
    // word rather than the previous one.
    word[0] = '\0';
    // Each call yields the next word and how many questions it has; 0 or less ends the loop.
    const int n = VC_CALL(Corvalis, 0, vcGetWordRefQtNum, word, order);
    if (n <= 0) break;
    list.assign(static_cast<size_t>(n) + 10, 0);
    const int got = VC_CALL(Corvalis, 0, vcGetWordRefQts, list.data(), order);
    // got is clamped to 0..n: a negative result gives a word with no questions, and extra entries
    // beyond n are ignored.
    rows.append({fromGbk(word), QList<int>(list.begin(), list.begin() + std::clamp(got, 0, n))});
  }
  return rows;
}

// " 1 " gives 1; "2" and an empty string give 0.
int sortOrderFromSetting(const QString& value) { return value.trimmed() == QLatin1String("1") ? 1 : 0; }

QList<int> questionsOfRows(const QVector<WordRow>& rows, const QList<int>& chosenRows) {
  QList<int> out;
  // Out-of-range row indexes are skipped; questions are appended row by row without removing
  // duplicates.
  for (int r : chosenRows)
    if (r >= 0 && r < rows.size()) out += rows[r].questions;
  return out;
}

QVector<TransferRow> lookUpWords(const QVector<QPair<QString, QString>>& wordsAndCounts, const QString& dictIndex,
                                 const QString& dictData) {
  const auto idx = toGbk(dictIndex);
  const auto lib = toGbk(dictData);
  // The dictionary is opened only when both paths convert to GBK. Only a positive handle is used
  // below.
  const int dict = idx && lib ? VC_CALL(Corvalis, -1, vcEcDict_Open, idx->constData(), lib->constData(), nullptr) : -1;
  QVector<TransferRow> rows;
  rows.reserve(wordsAndCounts.size());
  char meaning[kMeaningCapacity];
  char phonetic[kPhoneticCapacity];
  for (const auto& [word, count] : wordsAndCounts) {
    // The row starts with "[]" and "?", which stay when the word is not in the dictionary.
    TransferRow row{gbkOrEmpty(word), count.toLatin1(), QByteArrayLiteral("[]"), QByteArrayLiteral("?")};
    if (dict > 0 && VC_CALL(Corvalis, -1, vcEcDict_Search, dict, row.word.constData(), 0, 0) != -1) {
      VC_CALL(Corvalis, -1, vcEcDict_GetMeanOrPron, dict, meaning, kMeaningCapacity, phonetic, kPhoneticCapacity);
      // The meaning is merged with kMeaningLimit before it is stored, so the transfer file gets it
      // on one line.
      VC_CALL(Corvalis, 0, vcMergeLines, meaning, kMeaningLimit);
      row.phonetic = phonetic;
      row.meaning = meaning;
    }
    rows.append(row);
  }
  if (dict > 0) VC_CALL(Corvalis, -1, vcEcDict_Close, dict);
  return rows;
}

QByteArray transferFileBytes(const QVector<TransferRow>& rows) {
  // One row gives "1\r\n" followed by word, count, phonetic and meaning, each ended by CR LF.
  QByteArray out = QByteArray::number(rows.size()) + "\r\n";
  for (const TransferRow& r : rows)
    out += r.word + "\r\n" + r.count + "\r\n" + r.phonetic + "\r\n" + r.meaning + "\r\n";
  return out;
}

bool writeTransferFile(const QString& file, const QVector<TransferRow>& rows) {
  return practice::writeWholeFile(file, transferFileBytes(rows));
}

std::optional<QVector<TransferRow>> readTransferFile(const QString& file) {
  QFile f(file);
  if (practice::refuseIfLarger(file, kMaxWordListBytes) || !f.open(QIODevice::ReadOnly)) return std::nullopt;
  const QList<QByteArray> l = lines(f.readAll());
  // A first line that is not a number gives 0, and so no rows.
  const int n = l.value(0).trimmed().toInt();
  QVector<TransferRow> rows;
  for (int i = 0; i < n && 4 * i + 4 < l.size(); ++i)
    rows.append({l[4 * i + 1], l[4 * i + 2], l[4 * i + 3], l[4 * i + 4]});
  return rows;
}

bool exportRtf(const QString& transferFile, const QString& rtfFile, ExportColumns c) {
  const auto src = toGbk(transferFile);
  const auto dst = toGbk(rtfFile);
  if (!src || !dst) return false;
  // Only -1 from the engine counts as failure.
  return VC_CALL(Corvalis, -1, vcExportWordFreqRtf, src->constData(), dst->constData(), c.meaning ? 1 : 0,
                 c.phonetic ? 1 : 0, c.count ? 1 : 0, "") != -1;
}

QString phoneticToIpa(const QByteArray& code) {
  QString out;
  // Code points are appended as one 16-bit unit each. Plain characters below 128 are kept, and any
  // other byte becomes U+FFFD.
  walkPhoneticCode(
      std::string_view(code.constData(), static_cast<size_t>(code.size())),
      [&out](int codePoint) { out += QChar(static_cast<char16_t>(codePoint)); },
      [&out](char c) {
        out += static_cast<unsigned char>(c) < 128 ? QChar(QLatin1Char(c)) : QChar(QChar::ReplacementCharacter);
      });
  return out;
}

namespace {

// Fills a workbook at `path`; false on any failure of the writer.
bool fillWorkbook(const QString& path, const QVector<TransferRow>& rows, ExportColumns c,
                  const std::function<void(int)>& progress) {
  lxw_workbook* book = workbook_new(path.toUtf8().constData());
  if (book == nullptr) return false;
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  // Columns A and C carry the font name the workbook has always had.
  lxw_format* named = workbook_add_format(book);
  format_set_font_name(named, "Arail");
  // Once ok is false it stays false, so the first failure decides the result and the row loop
  // stops.
  bool ok = sheet != nullptr;
  auto check = [&ok](lxw_error e) { ok = ok && e == LXW_NO_ERROR; };
  if (ok) {
    // Column widths are A 18, B 10, C 20 and D 60. Only A and C take the named format.
    check(worksheet_set_column(sheet, 0, 0, 18, named));
    check(worksheet_set_column(sheet, 1, 1, 10, nullptr));
    check(worksheet_set_column(sheet, 2, 2, 20, named));
    check(worksheet_set_column(sheet, 3, 3, 60, nullptr));
    const char* header[] = {"单词", "出现次数", "音标", "词义"};
    for (lxw_col_t col = 0; col < 4; ++col)
      check(worksheet_write_string(sheet, 0, col, header[col], col % 2 == 0 ? named : nullptr));
  }
  const int n = static_cast<int>(rows.size());
  for (int i = 0; ok && i < n; ++i) {
    const TransferRow& r = rows[i];
    // i + 2 leaves row 1 empty: the header is on row 0 and the first word on row 2.
    const lxw_row_t row = static_cast<lxw_row_t>(i + 2);
    check(worksheet_write_string(sheet, row, 0, fromGbk(r.word).toUtf8().constData(), named));
    // The count is written as a number; text that does not parse as a number becomes 0.
    if (c.count) check(worksheet_write_number(sheet, row, 1, r.count.trimmed().toDouble(), nullptr));
    if (c.phonetic) check(worksheet_write_string(sheet, row, 2, phoneticToIpa(r.phonetic).toUtf8().constData(), named));
    if (c.meaning) check(worksheet_write_string(sheet, row, 3, fromGbk(r.meaning).toUtf8().constData(), nullptr));
    // With n = 3, progress reports 33, 66 and 100.
    if (progress) progress(std::min(100, n > 0 ? (i + 1) * 100 / n : 100));
  }
  // Closing writes the file and releases the writer, whatever happened before.
  check(workbook_close(book));
  return ok;
}

bool syncFile(const QString& path) {
  QFile f(path);
  // Flushes the finished workbook to disk before it is renamed over the target.
  return f.open(QIODevice::ReadWrite) && ::fsync(f.handle()) == 0;
}

}  // namespace

bool writeWorkbook(const QString& transferFile, const QString& xlsxFile, ExportColumns columns,
                   const std::function<void(int)>& progress) {
  // An unreadable transfer file fails the export before any file is created.
  const auto rows = readTransferFile(transferFile);
  if (!rows) return false;
  const QFileInfo target(xlsxFile);
  if (target.exists() && !target.isWritable()) return false;
  QString tmp;
  {
    // The reserved file is created beside the target so the rename stays in one directory.
    // Auto-removal is off so the name outlives this scope, and the file is closed at the scope's
    // end before the writer opens it.
    QTemporaryFile reserve(xlsxFile + QStringLiteral(".XXXXXX"));
    reserve.setAutoRemove(false);
    if (!reserve.open()) return false;
    tmp = reserve.fileName();
  }
  const bool ok = fillWorkbook(tmp, *rows, columns, progress) && syncFile(tmp) &&
                  std::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(xlsxFile).constData()) == 0;
  if (!ok) QFile::remove(tmp);
  return ok;
}

}  // namespace pellacor::wordtools
