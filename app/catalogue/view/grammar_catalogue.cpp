/*
 * Adapts the grammar guide model to the catalogue view's product interface for mode 5. The tree
 * lives in the guide's catalogue, chapters get a chart, and libraries are never selected. Practice
 * always uses the grammar data and index files. Book additions, refreshes, node deletions and
 * record resets go to the guide model, while deleting a book by file goes through
 * deleteBookAndNodes on the learner folder.
 */
#include "catalogue/view/catalogue_product.h"

#include "grammar/guide_model.h"
#include "program/program_state.h"

namespace pellacor {
namespace {

class GrammarCatalogue : public CatalogueProduct {
 public:
  explicit GrammarCatalogue(GuideModel* guide) : guide_(guide) {}

  Catalogue& catalogue() override { return guide_->catalogue; }
  bool chartsChapters() const override { return true; }
  bool selectsLibraries() const override { return false; }

  // Only an empty selection and the digest root are refused. With nothing selected, a reset has
  // its own message, and test and practice each have theirs.
  QString useProblem(int node, NodeUse use) const override {
    switch (guide_->catalogue.kindOf(node)) {
      case NodeKind::None:
        if (use == NodeUse::ResetRecords) return kResetNothingSelected;
        return use == NodeUse::Test ? QStringLiteral("请先在习题目录中选中一个专项，然后才能测验")
                                    : QStringLiteral("请先在习题目录中选中一个专项，然后才能练习");
      case NodeKind::DigestRoot: return kResetDigestRoot;
      default: return {};
    }
  }

  // Nodes whose kind isLearnerFile get just the two grammar files. Every other node also lists
  // each grammar point under it.
  void practiceFiles(int node, NodeKind kind, practice::LaunchTarget* target) const override {
    target->qtLibFile = grammarDataFile();
    target->idxFile = grammarIndexFile();
    if (isLearnerFile(kind)) return;
    for (int point : guide_->pointsOfCatalogueNode(node)) target->grammarIds.push_back(point);
  }

  int addBook(const QString& type, const QString& bookFile, int) override { return guide_->addBook(type, bookFile); }
  bool refreshBook(int selected, const QString&) override { return guide_->refreshBookNode(selected); }
  // Reports true whatever refreshBookNode returns.
  bool recountBook(int node) override {
    guide_->refreshBookNode(node);
    return true;
  }
  void deleteBook(const QString& digestFile, const QString& qtLibFile) override {
    QString library = qtLibFile;
    deleteBookAndNodes(guide_->catalogue, programState().LearnerDir, digestFile, library);
  }
  QString deleteQuestion(const TreeNode& node, NodeKind) const override {
    return QStringLiteral("真的要删除题库“") + node.text + QStringLiteral("”吗？");
  }
  void deleteNode(int node, NodeKind) override { guide_->deleteBook(node); }
  ResetResult resetRecords(int node, NodeKind) override { return guide_->resetRecords(node); }

 private:
  GuideModel* guide_;
};

}  // namespace

std::unique_ptr<CatalogueProduct> grammarCatalogue(GuideModel* guide) {
  return std::make_unique<GrammarCatalogue>(guide);
}

}  // namespace pellacor
