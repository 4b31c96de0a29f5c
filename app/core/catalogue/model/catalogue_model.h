// The question catalogue: node keys and texts of both products, the learner's books, and the
// files behind a node. Windows mirror `tree` into their tree control.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "catalogue/model/tree_model.h"
#include "program/learner_files.h"

namespace pellacor {

inline const QString kDigestChoice = QStringLiteral("DigestChoice");
inline const QString kImportChoice = QStringLiteral("ImportChoice");
inline const QString kLibraryKeyHead = QStringLiteral("CLAS_OriQtLib");  // an installed library's node
inline const QString kDigestLibRoot = QStringLiteral("您摘录的题库");
inline const QString kImportLibRoot = QStringLiteral("您自建的题库");
inline const QString kUnselectedChapter = QStringLiteral("未选择");

// A node of the learner's books (user book or imported library).
bool isBookKey(const QString& key);
// The running number as the keys carry it: four digits.
QString runningText(int n);
// "name.usd" with 3 entries -> "name(3题)": the name without its four-character extension.
QString bookNodeText(const QString& fileName, int count);
// The files of a folder with an extension (case-insensitive), by name.
QStringList listFiles(const QString& folder, const QString& extension);

// Mode 6: the library a user book "<library>-<book>.usd" was made from: "qtlib/<library>.dat"
// when it is installed, else the learner's imported library "<library>.imp".
QString sourceLibraryOfBook(const QString& installDir, const QString& learnerDir, const QString& bookFile);

// What a catalogue node stands for.
enum class NodeKind {
  None,             // no node
  Chapter,          // a category of the guide with questions (grammar product)
  EmptyChapter,     // a category without questions
  Library,          // an installed library (vocabulary product)
  DigestRoot,       // the folder of the learner's books
  ImportRoot,       // the folder of the learner's imported libraries
  Book,             // a book of the learner ("*.usd")
  ImportedLibrary,  // a library the learner imported ("*.imp")
};

// The learner's own files: a book or an imported library.
inline bool isLearnerFile(NodeKind kind) { return kind == NodeKind::Book || kind == NodeKind::ImportedLibrary; }
// A node a library's questions are reached by: an installed library or a learner's file.
inline bool standsForLibrary(NodeKind kind) { return kind == NodeKind::Library || isLearnerFile(kind); }

struct LibraryEntry {
  QString dataFile;  // relative to InstallDir
  QString caption;
};

class Catalogue {
 public:
  // Entries of a user book or questions of an imported library, by file name in userbook_choice.
  using BookCounter = std::function<int(const QString& fileName)>;

  TreeModel tree;
  int digestRoot = -1;
  int importRoot = -1;

  // Mode 6: the three libraries, the digest root and the import root.
  void addLibraries(const std::vector<LibraryEntry>& libraries, int& runningNumber);
  // One node per book file under its root: "*.usd" under the digest root; with withImports also
  // "*.imp" under the import root.
  void addBookFiles(const QString& learnerDir, bool withImports, const BookCounter& count, int& runningNumber);
  // AddNewBook. type "DigestChoice" or "ImportChoice" (else -1); text count given by the caller
  // (entries of the book, or the questions added by an import; -1: no count in the text).
  int addBook(const QString& type, const QString& bookFile, int count, int& runningNumber);

  NodeKind kindOf(int node) const;

  // The first book node of a file name (lower-cased comparison), or -1.
  int findBookNode(const QString& fileName) const;
  // The file name behind a book node's key: the text after the first "|".
  static QString bookFileOfKey(const QString& key);

  // Mode 6 node click: CurQtLibFile of a node (empty for roots); for a user book its source library.
  QString libraryFileOfNode(int node, const QString& installDir, const QString& learnerDir) const;
  // IsQtLibSelected: empty when a library or book is selected, else the message to show.
  QString librarySelectionProblem(int node) const;
};

// FindTreeNode: the first node of a tree whose key holds "|" + grammar point id, or -1.
int findTreeNode(const TreeModel& tree, const QString& grammarId);

// Mode 5: appends "(n题)" to every top-level category without a count; n comes from countUnder
// for the article node of the same key (0 when there is none).
void appendCategoryCounts(Catalogue& catalogue, const TreeModel& article, const std::function<int(int)>& countUnder);

// Deletes a book file of the learner (a plain name in userbook_choice). False when the name is
// not a plain file name or the file could not be removed.
bool deleteBookFile(const QString& learnerDir, const QString& fileName);

// DeleteBook without a book (mode 6): deletes an imported library of the learner, its progress
// file and the user books made from it ("<library>-*.usd"). Returns the file names deleted
// (library first); nothing is deleted unless the library lies in the learner's userbook_choice.
QStringList deleteImportedLibrary(const QString& learnerDir, const QString& libraryFile);

// DeleteBook of both products: a user book's file and its node, or (bookFile empty) an imported
// library with its records, its books and their nodes. Nothing outside userbook_choice is deleted.
void deleteBookAndNodes(Catalogue& catalogue, const QString& learnerDir, const QString& bookFile,
                        const QString& libraryFile);

}  // namespace pellacor
