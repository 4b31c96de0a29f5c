/*
 * Turns the learner's text into search terms, packs them into the engine's GBK term list (each
 * term widened by its variant forms when asked), lists the libraries the dialog offers and picks
 * the one selected first, then runs one search through the engine and decodes what it returns. The
 * path is splitTerms, then buildTermList, then searchLibrary with the bits from searchFlags.
 * searchLibrary returns ascending record positions and the number of terms that found nothing. The
 * engine writes those terms to the not-found file, which readNotFoundWords reads back. Word lists
 * are read through readFile, which refuses files over kMaxWordListBytes.
 */
#include "wordtools/search_rules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "practice/int_array_file.h"
#include "program/gbk_text.h"
#include "program/learner_files.h"
#include "program/libraries.h"
#include "program/program_state.h"
#include "wordtools/word_freq_rules.h"

namespace pellacor::wordtools {

namespace {

// Size of the buffer that vcFindVary fills with one term's variant forms; the same number is
// passed to the call as its limit.
constexpr int kVariantCapacity = 4096;

QStringList fileLines(const QString& text) {
  QString t = text;
  // CR LF must become LF before lone CRs are replaced: "a\r\nb" gives "a\nb" and so ["a","b"],
  // whereas replacing CR first would give "a\n\nb" and an extra empty line.
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return t.split(QLatin1Char('\n'));
}

// A word list or the engine's list of words not found; anything far larger is refused unread.
std::optional<QByteArray> readFile(const QString& file) {
  QFile f(file);
  // The size check comes before opening, so an oversized file is never read; too large and
  // unopenable both give nullopt.
  if (practice::refuseIfLarger(file, kMaxWordListBytes) || !f.open(QIODevice::ReadOnly)) return std::nullopt;
  return f.readAll();
}

}  // namespace

QStringList splitTerms(const QString& text) {
  QStringList terms;
  for (const QString& line : fileLines(text)) {
    const QString term = line.trimmed();
    if (!term.isEmpty()) terms << term;
  }
  return terms;
}

bool looksLikePhrase(const QString& text) {
  // For example "give up" and "well-known" count as phrases, "went" does not.
  return text.contains(QLatin1Char(' ')) || text.contains(QLatin1Char('\'')) || text.contains(QLatin1Char('-'));
}

int searchFlags(bool problem, bool choice, bool onlyAnswer, bool comment) {
  // Each condition sets its own bit, so searchFlags(true, false, false, true) is 1 | 8 = 9.
  return (problem ? 1 : 0) | (choice ? 2 : 0) | (onlyAnswer ? 4 : 0) | (comment ? 8 : 0);
}

QString tooManyTermsQuestion(const QStringList& terms) {
  // Index kTermLimit - 1 is the 200th term; value() yields an empty string where the list is
  // shorter.
  return QStringLiteral("软件最多只能为前200个词找题。现在词数已经达到 ") + QString::number(terms.size()) +
         QStringLiteral(" 个。第200个词是 ") + terms.value(kTermLimit - 1) + QStringLiteral("。仍要找题吗？");
}

QString practiceCaption(const QStringList& terms) {
  const QString first = QStringLiteral("包含 \"") + terms.value(0) + QLatin1Char('"');
  return first + (terms.size() > 1 ? QStringLiteral(" 等单词的题目") : QStringLiteral(" 的题目"));
}

QVector<SearchBook> searchBooks(const ProgramState& state) {
  QVector<SearchBook> books;
  // In product mode 6 every library file is listed under its own caption; in every other mode only
  // the first file is listed, under the fixed caption.
  if (state.ProductMode == 6) {
    for (const LibraryFile& lib : state.LibraryFiles)
      books.append({libraryCaption(state.InstallDir, lib), lib.dataFile});
  } else if (!state.LibraryFiles.isEmpty()) {
    books.append({QStringLiteral("软件固有题库"), state.LibraryFiles.front().dataFile});
  }
  // Imported libraries are the "*.imp" files of the learner's book folder, sorted by name;
  // "my.list.imp" is shown as "my.list" and carries its absolute path.
  const QDir imports(userbookDir(state.LearnerDir));
  for (const QFileInfo& f : imports.entryInfoList({QStringLiteral("*.imp")}, QDir::Files, QDir::Name))
    books.append({f.completeBaseName(), f.absoluteFilePath()});
  return books;
}

int initialBook(const QVector<SearchBook>& books, const QString& curQtLibFile, bool fromCommandLine,
                const QString& defaultSearchBook) {
  // A selected library that matches no entry gives 0; it does not fall through to the
  // last-searched caption.
  if (!curQtLibFile.isEmpty() && !fromCommandLine) {
    // Matched by the data file's name: captions carry the question count, file names do not.
    const QString name = QFileInfo(curQtLibFile).fileName();
    for (int i = 0; i < books.size(); ++i)
      if (QFileInfo(books[i].dataFile).fileName() == name) return i;
    return 0;
  }
  for (int i = 0; i < books.size(); ++i)
    if (books[i].text == defaultSearchBook) return i;
  return 0;
}

QByteArray buildTermList(const QStringList& terms, bool withVariants, const QString& variantIndex) {
  const auto index = toGbk(variantIndex);
  QList<QByteArray> gbkTerms;
  // Every term takes its bytes plus one NUL. Terms "go" and "up" without variants need 1 + 3 + 3 =
  // 7 bytes.
  qsizetype size = 1;  // the empty term that ends the list
  for (const QString& term : terms) {
    auto gbk = toGbk(term);
    // An empty term would end the engine's list early, so it is skipped together with terms that
    // GBK cannot express.
    if (!gbk || gbk->isEmpty()) continue;
    if (withVariants && index) {
      QByteArray forms(kVariantCapacity, '\0');
      const int n =
          VC_CALL(Corvalis, -1, vcFindVary, index->constData(), gbk->constData(), forms.data(), kVariantCapacity);
      if (n > 0) *gbk += '|' + forms.left(n);
    }
    // The size is counted after the variants are appended, so the buffer holds the widened term.
    size += gbk->size() + 1;
    gbkTerms << *gbk;
  }
  QByteArray list(size, '\0');
  int at = 0;
  // Each call writes at offset at and returns the offset for the next term, so the terms go in one
  // after another in input order.
  for (const QByteArray& t : gbkTerms) at = VC_CALL(Corvalis, -1, vcAddVaryWordsEx, list.data(), t.constData(), at);
  VC_CALL(Corvalis, -1, vcAddSearchingWordsEx, list.data(), "", at);
  return list;
}

SearchResult searchLibrary(const QString& dataFile, const QByteArray& termList, int flags, const QString& notFoundFile,
                           const vcProgress* progress) {
  SearchResult result;
  const auto notFound = toGbk(notFoundFile);
  const int h = openLibraryToRead(dataFile);
  // An unopenable library returns opened false with no questions.
  if (h < 0) return result;
  result.opened = true;
  const int records = VC_CALL(Corvalis, -1, vcChoiceQtFile_GetRecordNum, h);
  // The result buffer allows 100 entries beyond the record count; a negative count is treated as
  // 0.
  std::vector<int32_t> found(static_cast<size_t>(std::max(records, 0)) + 100);
  const int r = VC_CALL(Corvalis, -1, vcChoiceQtFile_Search, h, termList.constData(), found.data(), flags, kTermLimit,
                        progress, notFound ? notFound->constData() : nullptr);
  // The library is closed before the result is checked, so the handle is released on failure too.
  VC_CALL(Corvalis, -1, vcChoiceQtFile_Close, h);
  if (r < 0) return result;
  // r packs two counts: 2 * 65536 + 15 = 131087 means 15 questions found and 2 terms not found.
  const int n = r % 65536;
  result.notFound = r / 65536;
  result.questions = QList<int>(found.begin(), found.begin() + std::min<size_t>(n, found.size()));
  return result;
}

QString decodeLearnerText(const QByteArray& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString text = utf8(bytes);
  // The whole buffer is decoded as UTF-8 first; any decoding error means the same bytes are read
  // again as GBK.
  if (!utf8.hasError()) return text;
  return fromGbk(bytes);
}

std::optional<QString> readNotFoundWords(const QString& file) {
  const auto bytes = readFile(file);
  if (!bytes) return std::nullopt;
  QStringList lines;
  // The not-found file is always read as GBK. Blank lines are dropped, and the joined text has no
  // CR LF after its last line.
  for (const QString& line : fileLines(fromGbk(*bytes))) {
    const QString t = line.trimmed();
    if (!t.isEmpty()) lines << t;
  }
  return lines.join(QStringLiteral("\r\n"));
}

std::optional<QString> readWordsFile(const QString& file) {
  const auto bytes = readFile(file);
  if (!bytes) return std::nullopt;
  QString text;
  for (const QString& line : fileLines(decodeLearnerText(*bytes))) {
    const QString t = line.trimmed();
    // Unlike readNotFoundWords, the first blank line, even one of spaces only, ends the list, and
    // every kept line gets a trailing CR LF.
    if (t.isEmpty()) break;
    text += t + QStringLiteral("\r\n");
  }
  return text;
}

}  // namespace pellacor::wordtools
