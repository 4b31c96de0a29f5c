/*
 * Loads the catalogue from an install folder and a learner folder and answers counts, refreshes,
 * deletions and resets over it. load must run first: it stores both folders, which bookCount,
 * absolute and the record calls read later. runningNumber is reset by load and passed to every
 * addition to the catalogue. Library paths may be relative to the install folder; absolute joins
 * them before files are opened.
 */
#include "catalogue/model/vocabulary_model.h"

#include <QDir>
#include <QFileInfo>

#include "catalogue/model/catalogue_io.h"

namespace pellacor {

void VocabularyModel::load(const QString& installDir, const QString& learnerDir,
                           const std::vector<LibraryEntry>& libraries) {
  installDir_ = installDir;
  learnerDir_ = learnerDir;
  // The catalogue is rebuilt from nothing, so a second load drops every earlier node.
  catalogue = Catalogue();
  runningNumber = 0;
  catalogue.addLibraries(libraries, runningNumber);
  catalogue.addBookFiles(
      learnerDir, true, [this](const QString& f) { return bookCount(f); }, runningNumber);
}

int VocabularyModel::bookCount(const QString& fileName) const {
  QString path = fileInFolder(userbookDir(learnerDir_), baseFileName(fileName));
  // A file not found in userbook_choice counts as 0.
  if (path.isEmpty()) return 0;
  // An imported library's count comes from the library itself; a negative count is shown as 0.
  if (isImportedLibrary(path)) return qMax(0, libraryQuestionCount(path));
  return static_cast<int>(readIntArrayFile(path).size());
}

int VocabularyModel::addBook(const QString& type, const QString& bookFile, int newQtNum) {
  // Only the kDigestChoice type counts its file; any other type uses the count it is given.
  int count = type == kDigestChoice ? bookCount(bookFile) : newQtNum;
  return catalogue.addBook(type, bookFile, count, runningNumber);
}

int VocabularyModel::refreshBook(const QString& bookFile) {
  int node = catalogue.findBookNode(bookFile);
  if (node >= 0) {
    // The node's key, not the argument, gives the file name, so the text uses the stored spelling.
    QString name = Catalogue::bookFileOfKey(catalogue.tree.node(node).key);
    catalogue.tree.setText(node, bookNodeText(name, bookCount(name)));
  }
  return node;
}

void VocabularyModel::deleteBook(const QString& bookFile, const QString& libraryFile) {
  deleteBookAndNodes(catalogue, learnerDir_, bookFile, absolute(libraryFile));
}

QString VocabularyModel::absolute(const QString& libraryFile) const {
  // Relative names are joined to installDir_ with a slash.
  return QFileInfo(libraryFile).isAbsolute() ? libraryFile : installDir_ + u'/' + libraryFile;
}

LibraryCounts VocabularyModel::libraryCounts(const QString& libraryFile) const {
  // A library that can't be read counts as having no questions; progress entries are padded or cut
  // to the number of answers.
  std::vector<int32_t> answers = libraryAnswers(absolute(libraryFile)).value_or(std::vector<int32_t>{});
  return countLibrary(answers, lastAnswers(readIntArrayFile(progressFileOf(learnerDir_, libraryFile)),
                                           static_cast<int>(answers.size())));
}

}  // namespace pellacor
