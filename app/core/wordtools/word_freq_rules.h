// The rules of the word-frequency window and its exports: the count read back from the engine,
// the questions of chosen words, the transfer file with the dictionary's meanings and
// phonetics, the rich-text export and the workbook. No widgets.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVector>

#include <functional>
#include <optional>

namespace pellacor::wordtools {

// The largest word list or transfer file read; the engine refuses a larger text file too.
inline constexpr qint64 kMaxWordListBytes = qint64(64) << 20;

// A counted word and the record positions of the questions whose choices hold it.
struct WordRow {
  QString word;
  QList<int> questions;
};

// Counts the words of a library (scrambled unless it is an ".imp" file) with the variant
// table; the number of distinct words, or -1 when the library cannot be opened.
int countWordFreq(const QString& libraryFile, const QString& variantFile);

// The last count read back in one order: 0 by word, 1 by count (ties by word).
QVector<WordRow> readWordRows(int order);

// The stored sort order: 1 by count, anything else by word.
int sortOrderFromSetting(const QString& value);

// The questions of the chosen rows, row after row; a question of two chosen words comes twice.
QList<int> questionsOfRows(const QVector<WordRow>& rows, const QList<int>& chosenRows);

// One row of the transfer file: GBK bytes as the engine reads them.
struct TransferRow {
  QByteArray word;
  QByteArray count;
  QByteArray phonetic;  // the dictionary's code in brackets, "[]" when the word is not there
  QByteArray meaning;   // on one line, "?" when the word is not there
};

// The rows of the list with the dictionary's phonetic and meaning (an unopenable dictionary
// leaves every word "not found").
QVector<TransferRow> lookUpWords(const QVector<QPair<QString, QString>>& wordsAndCounts, const QString& dictIndex,
                                 const QString& dictData);

// The transfer file's bytes: the number of rows, then four lines a row, CR LF line ends.
QByteArray transferFileBytes(const QVector<TransferRow>& rows);
// Written whole or not at all; false when it cannot be written.
bool writeTransferFile(const QString& file, const QVector<TransferRow>& rows);
// Rows of a transfer file, at most as many as its first line says; nullopt when unreadable or
// larger than kMaxWordListBytes (refused unread).
std::optional<QVector<TransferRow>> readTransferFile(const QString& file);

struct ExportColumns {
  bool meaning = true;
  bool count = true;
  bool phonetic = true;
};

// The rich-text document through the engine; false when the engine cannot open its files.
bool exportRtf(const QString& transferFile, const QString& rtfFile, ExportColumns columns);

// The dictionary's phonetic code as Unicode IPA.
QString phoneticToIpa(const QByteArray& code);

// The workbook of a transfer file: header row, an empty row, one row a word. Written beside
// the target and renamed over it only when complete; an existing target that may not be
// replaced fails the export. progress(percent) after each word.
bool writeWorkbook(const QString& transferFile, const QString& xlsxFile, ExportColumns columns,
                   const std::function<void(int)>& progress = {});

}  // namespace pellacor::wordtools
