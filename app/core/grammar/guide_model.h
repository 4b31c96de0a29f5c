// The grammar product's main view without its widgets: the question index, the article tree and
// the catalogue built in one pass, documents found by grammar point, the history, and the sums
// the chart, the records table and record resets need.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "catalogue/model/catalogue_model.h"
#include "catalogue/model/practice_statistics.h"
#include "catalogue/model/record_maintenance.h"
#include "grammar/grammar_history.h"
#include "grammar/guide_tree.h"
#include "grammar/question_index.h"
#include "program/program_state.h"

namespace pellacor {

// The guide file and the grammar library of the product being run (paths relative to InstallDir).
inline QString guideFile() { return guideFiles(programState().ProductMode).guideFile; }
inline QString grammarIndexFile() { return guideFiles(programState().ProductMode).indexFile; }
inline QString grammarDataFile() { return guideFiles(programState().ProductMode).dataFile; }
inline const QString kGuideOpenError = QStringLiteral("节目索引文件打开错误");
// A guide file far larger than any real one (a few thousand lines of at most 198 bytes).
constexpr qint64 kMaxGuideBytes = 4 << 20;

enum class GuideLoad { Loaded, CannotOpen, Damaged };
// The learner's message for a damaged guide file, naming it.
QString guideDamagedText(const QString& path);

class GuideModel {
 public:
  // InitAllListBoxs without the widgets: reads the index, builds both trees from the guide file
  // and adds the learner's books. CannotOpen when the guide file cannot be opened (the trees stay
  // empty; the caller shows kGuideOpenError); Damaged when it is too large (trees empty), holds
  // bytes that are no GBK text, or gives no node at all (the caller shows guideDamagedText).
  GuideLoad load(const QString& installDir, const QString& learnerDir);

  const QString& installDir() const { return installDir_; }
  const QString& learnerDir() const { return learnerDir_; }

  QuestionIndex index;
  TreeModel article;
  Catalogue catalogue;
  int runningNumber = 0;
  GrammarHistory history;

  // GetQtNumByGrammarId and GetTypicalQtNum (the latter through the library's selection).
  int questionCount(int pointNumber) const { return index.countForPoint(pointNumber); }
  int typicalCount(const QString& grammarId) const;
  // GetContentTitleById.
  QString titleOf(const QString& grammarId) const { return contentTitleById(article, grammarId); }

  // The document of a point: the learner's marked copy when there is one, else the installed
  // file whose name ends in id + ".htm"; nullopt when the point has no document.
  std::optional<QString> documentPath(const QString& grammarId) const;
  // The file name part of a document path, for the hidden label lbFileIdx.
  static QString documentFileName(const QString& path);

  // The grammar points under a catalogue category (GetAllGrammarId on the article node of the
  // same key); empty for books and roots.
  std::vector<int> pointsOfCatalogueNode(int catalogueNode) const;
  // The questions a catalogue node stands for: a book's entries or the category's questions.
  std::vector<int> questionsOfCatalogueNode(int catalogueNode) const;
  // The book file behind a catalogue node, or empty.
  QString bookFileOfNode(int catalogueNode) const;

  // The chart of a category: counts by school group of the learner's progress.
  GroupTallies chapterTallies(int catalogueNode) const;
  // The rows of the records table: the catalogue's nodes up to "您摘录的题目".
  std::vector<RecordsRow> recordsRows() const;
  // Writes records.htm into the learner folder; its path, or nullopt when it could not be written.
  std::optional<QString> writeRecords() const;

  // DeleteBookRecord: puts the node's questions back to never answered (degrees kept).
  ResetResult resetRecords(int catalogueNode) const;
  // Deletes a book node's file (in userbook_choice only) and the node; false when it is no book.
  bool deleteBook(int catalogueNode);

  // AddNewBook and RefreshBookInfo for a user book of this product.
  int addBook(const QString& type, const QString& bookFile);
  // Recounts a book node's text from its file; false when the node is no book.
  bool refreshBookNode(int catalogueNode);

 private:
  struct Progress {
    std::vector<int32_t> answers;
    std::vector<int> last;
  };
  Progress readProgress() const;
  int bookEntries(const QString& fileName) const;

  QString installDir_;
  QString learnerDir_;
};

}  // namespace pellacor
