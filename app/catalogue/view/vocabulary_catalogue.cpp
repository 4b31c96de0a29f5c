/*
 * Adapts the vocabulary model to the catalogue view for mode 6. The tree is the vocabulary
 * catalogue, and libraries are selected rather than chapters charted. The window's CurQtLibFile,
 * reached through a pointer, names the library used for practice and record resets. load hands the
 * model the install and learner folders plus one entry per configured library file, each with its
 * caption. Deleting a node removes either a digest book or a library, depending on whether the
 * node is a Book.
 */
#include "catalogue/view/catalogue_product.h"

#include "catalogue/model/vocabulary_model.h"
#include "program/program_state.h"

namespace pellacor {
namespace {

class VocabularyCatalogue : public CatalogueProduct {
 public:
  VocabularyCatalogue(VocabularyModel* vocabulary, QString* curQtLibFile)
      : vocabulary_(vocabulary), curQtLibFile_(curQtLibFile) {}

  Catalogue& catalogue() override { return vocabulary_->catalogue; }
  bool chartsChapters() const override { return false; }
  bool selectsLibraries() const override { return true; }

  void load() override {
    const ProgramState& state = programState();
    std::vector<LibraryEntry> libraries;
    for (const LibraryFile& f : state.LibraryFiles)
      libraries.push_back({f.dataFile, libraryCaption(state.InstallDir, f)});
    vocabulary_->load(state.InstallDir, state.LearnerDir, libraries);
  }

  // IsQtLibSelected, for every use.
  QString useProblem(int node, NodeUse) const override {
    // Any selection problem from the catalogue wins. A node that passes is still refused while
    // CurQtLibFile is empty, with the catalogue's answer for node -1.
    QString problem = vocabulary_->catalogue.librarySelectionProblem(node);
    if (problem.isEmpty() && curQtLibFile_ != nullptr && curQtLibFile_->isEmpty())
      problem = vocabulary_->catalogue.librarySelectionProblem(-1);
    return problem;
  }

  void practiceFiles(int, NodeKind, practice::LaunchTarget* target) const override { target->qtLibFile = curLibrary(); }

  int addBook(const QString& type, const QString& bookFile, int newQtNum) override {
    return vocabulary_->addBook(type, bookFile, newQtNum);
  }
  // A non-negative result from refreshBook counts as success.
  bool refreshBook(int, const QString& bookFile) override { return vocabulary_->refreshBook(bookFile) >= 0; }
  bool recountBook(int) override { return false; }
  void deleteBook(const QString& digestFile, const QString& qtLibFile) override {
    vocabulary_->deleteBook(digestFile, qtLibFile);
  }
  QString deleteQuestion(const TreeNode& node, NodeKind kind) const override {
    return QStringLiteral("真的要删除题库“") + node.text +
           (kind == NodeKind::Book ? QStringLiteral("”吗？仅摘录题库被删除，原题不会被删除。")
                                   : QStringLiteral("”吗？从该题库摘录的题库，也会一起被删除。"));
  }
  void deleteNode(int node, NodeKind kind) override {
    // A Book node passes only its digest file, taken from its key. Any other node passes only its
    // library file.
    const bool book = kind == NodeKind::Book;
    const QString file = Catalogue::bookFileOfKey(vocabulary_->catalogue.tree.node(node).key);
    vocabulary_->deleteBook(book ? file : QString(), book ? QString() : vocabulary_->libraryFileOf(node));
  }
  ResetResult resetRecords(int node, NodeKind kind) override {
    // Only a Book node resets the book of its key in the learner's userbook folder. Other nodes
    // pass an empty book together with the current library.
    const QString file = Catalogue::bookFileOfKey(vocabulary_->catalogue.tree.node(node).key);
    const QString book =
        kind == NodeKind::Book ? fileInFolder(userbookDir(programState().LearnerDir), file) : QString();
    return vocabulary_->resetRecords(book, curLibrary());
  }

 private:
  // Empty when the view was given no library pointer.
  QString curLibrary() const { return curQtLibFile_ != nullptr ? *curQtLibFile_ : QString(); }

  VocabularyModel* vocabulary_;
  QString* curQtLibFile_;
};

}  // namespace

std::unique_ptr<CatalogueProduct> vocabularyCatalogue(VocabularyModel* vocabulary, QString* curQtLibFile) {
  return std::make_unique<VocabularyCatalogue>(vocabulary, curQtLibFile);
}

}  // namespace pellacor
