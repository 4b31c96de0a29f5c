/*
 * Implements GuideModel. load drops the old trees and catalogue and rebuilds them from the guide
 * file, the question index and the learner's books, and the other methods read the directories and
 * trees it leaves behind. A catalogue node is tied to an article node by their shared key, so
 * question lists, tallies and record rows go from a catalogue node through its article node's
 * grammar points to the index. Progress is read again from the library data file and the learner's
 * progress file on each tally call, so answers are never cached here. Documents and books are
 * found by file name inside fixed folders under the two directories.
 */
#include "grammar/guide_model.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "catalogue/model/catalogue_io.h"
#include "grammar/grammar_id.h"

namespace pellacor {

QString guideDamagedText(const QString& path) {
  return QStringLiteral("语法指南的目录文件 ") + QDir::toNativeSeparators(path) +
         QStringLiteral(" 已损坏，语法目录无法完整显示。请重新安装本软件以修复它。");
}

GuideLoad GuideModel::load(const QString& installDir, const QString& learnerDir) {
  installDir_ = installDir;
  learnerDir_ = learnerDir;
  // The index is read first because the pointCount callback given to buildGuideTrees asks it for
  // counts. Clearing the trees here means a CannotOpen or Damaged return leaves them empty, not
  // holding the previous load.
  index = QuestionIndex(readQuestionIndex(installDir + u'/' + grammarIndexFile()));
  article.clear();
  catalogue = Catalogue();

  const QString guidePath = installDir + u'/' + guideFile();
  const QFileInfo guideInfo(guidePath);
  // The size test comes before reading, so an oversized file is reported Damaged with its contents
  // never read.
  if (guideInfo.isFile() && guideInfo.size() > kMaxGuideBytes) return GuideLoad::Damaged;  // never read
  auto lines = readGuideFile(guidePath);
  if (!lines) return GuideLoad::CannotOpen;
  // Bytes that are no GBK text decode as replacement characters.
  const bool undecodable = std::any_of(lines->begin(), lines->end(),
                                       [](const QString& l) { return l.contains(QChar::ReplacementCharacter); });
  GuideTrees trees;
  buildGuideTrees(
      *lines, [this](int point) { return questionCount(point); }, trees, runningNumber);
  article = std::move(trees.article);
  catalogue.tree = std::move(trees.catalogue);
  catalogue.digestRoot = trees.digestRoot;
  catalogue.addBookFiles(
      learnerDir, false, [this](const QString& f) { return bookEntries(f); }, runningNumber);
  // Runs after both trees exist because each category's count is summed over the article subtree
  // with the same key.
  appendCategoryCounts(catalogue, article, [this](int node) { return questionCountUnder(article, node, index); });
  // An undecodable file still leaves its trees filled but is reported Damaged. An empty file gives
  // no nodes and still counts as Loaded; a non-empty one that gives no article node is Damaged.
  return undecodable || (article.size() == 0 && !lines->isEmpty()) ? GuideLoad::Damaged : GuideLoad::Loaded;
}

int GuideModel::typicalCount(const QString& grammarId) const {
  return typicalQuestionCount(installDir_ + u'/' + grammarIndexFile(), grammarIdNumber(grammarId));
}

std::optional<QString> GuideModel::documentPath(const QString& grammarId) const {
  if (grammarId.isEmpty()) return std::nullopt;
  // Only names the folder lists are considered, so an id from a page cannot name another path.
  const QString ending = grammarId + QStringLiteral(".htm");
  QDir folder(installDir_ + QStringLiteral("/grammarguide"));
  // Names come in name order and only the ending is compared, so the first listed file ending in,
  // for example, "03-012.htm" is the one used.
  for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
    if (!name.endsWith(ending)) continue;
    // The marked copy is looked up under the same file name in the learner's userguide folder and
    // wins over the installed file.
    QString marked = userguideDir(learnerDir_) + u'/' + name;
    if (QFileInfo(marked).isFile()) return marked;
    return folder.filePath(name);
  }
  return std::nullopt;
}

QString GuideModel::documentFileName(const QString& path) { return baseFileName(path); }

std::vector<int> GuideModel::pointsOfCatalogueNode(int catalogueNode) const {
  if (!catalogue.tree.isValid(catalogueNode)) return {};
  // Book and root nodes have keys with no article node, which yields the empty list.
  int articleNode = article.findKey(catalogue.tree.node(catalogueNode).key);
  return articleNode < 0 ? std::vector<int>{} : grammarNumbersUnder(article, articleNode);
}

QString GuideModel::bookFileOfNode(int catalogueNode) const {
  if (!catalogue.tree.isValid(catalogueNode) || !isBookKey(catalogue.tree.node(catalogueNode).key)) return {};
  return fileInFolder(userbookDir(learnerDir_), Catalogue::bookFileOfKey(catalogue.tree.node(catalogueNode).key));
}

std::vector<int> GuideModel::questionsOfCatalogueNode(int catalogueNode) const {
  if (!catalogue.tree.isValid(catalogueNode)) return {};
  if (isBookKey(catalogue.tree.node(catalogueNode).key)) {
    QString book = bookFileOfNode(catalogueNode);
    if (book.isEmpty()) return {};
    // A book file holds the question numbers as 32-bit integers, widened here to int.
    std::vector<int32_t> raw = readIntArrayFile(book);
    return std::vector<int>(raw.begin(), raw.end());
  }
  return index.questionsOfPoints(pointsOfCatalogueNode(catalogueNode));
}

GuideModel::Progress GuideModel::readProgress() const {
  Progress p;
  p.answers = libraryAnswers(installDir_ + u'/' + grammarDataFile()).value_or(std::vector<int32_t>{});
  // The learner's last answers are fitted to the index size, so both vectors cover the same
  // questions.
  p.last = lastAnswers(readIntArrayFile(progressFileOf(learnerDir_, grammarDataFile())), index.size());
  return p;
}

GroupTallies GuideModel::chapterTallies(int catalogueNode) const {
  Progress p = readProgress();
  return tallyQuestions(index.entries(), index.questionsOfPoints(pointsOfCatalogueNode(catalogueNode)), p.answers,
                        p.last);
}

std::vector<RecordsRow> GuideModel::recordsRows() const {
  Progress p = readProgress();
  std::vector<RecordsRow> rows;
  for (int node = 0; node < catalogue.tree.size(); ++node) {
    if (!catalogue.tree.isValid(node)) continue;
    const TreeNode& n = catalogue.tree.node(node);
    // Rows stop at the digest root, so only the category nodes added before it are listed.
    if (n.text == kDigestRootTitle) break;
    rows.push_back({n.text, tallyQuestions(index.entries(), index.questionsOfPoints(pointsOfCatalogueNode(node)),
                                           p.answers, p.last)});
  }
  return rows;
}

std::optional<QString> GuideModel::writeRecords() const {
  QString path = learnerDir_ + QStringLiteral("/records.htm");
  if (!writeWholeFile(path, recordsHtml(recordsRows()))) return std::nullopt;
  return path;
}

ResetResult GuideModel::resetRecords(int catalogueNode) const {
  int questions = libraryQuestionCount(installDir_ + u'/' + grammarDataFile());
  return resetQuestionsInProgressFile(progressFileOf(learnerDir_, grammarDataFile()), questions,
                                      questionsOfCatalogueNode(catalogueNode));
}

bool GuideModel::deleteBook(int catalogueNode) {
  if (!catalogue.tree.isValid(catalogueNode)) return false;
  const QString key = catalogue.tree.node(catalogueNode).key;
  // Only digest and import books can be deleted; categories and roots give false with nothing
  // changed.
  if (!key.startsWith(kDigestChoice) && !key.startsWith(kImportChoice)) return false;
  deleteBookFile(learnerDir_, Catalogue::bookFileOfKey(key));  // a file already gone is no reason to keep the node
  catalogue.tree.remove(catalogueNode);
  return true;
}

int GuideModel::bookEntries(const QString& fileName) const {
  QString path = fileInFolder(userbookDir(learnerDir_), fileName);
  // A book whose file is not found counts as 0 entries.
  return path.isEmpty() ? 0 : static_cast<int>(readIntArrayFile(path).size());
}

int GuideModel::addBook(const QString& type, const QString& bookFile) {
  // The entry count is read only for digest books; other types pass -1.
  return catalogue.addBook(type, bookFile, type == kDigestChoice ? bookEntries(baseFileName(bookFile)) : -1,
                           runningNumber);
}

bool GuideModel::refreshBookNode(int catalogueNode) {
  if (!catalogue.tree.isValid(catalogueNode) || !isBookKey(catalogue.tree.node(catalogueNode).key)) return false;
  QString file = Catalogue::bookFileOfKey(catalogue.tree.node(catalogueNode).key);
  catalogue.tree.setText(catalogueNode, bookNodeText(file, bookEntries(file)));
  return true;
}

}  // namespace pellacor
