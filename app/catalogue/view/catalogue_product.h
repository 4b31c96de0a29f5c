// What the catalogue tree does differently in each product: where its nodes come from, what
// the panel beside it shows, and how books, records and practice runs reach their files.
// The grammar product works on the guide's catalogue of chapters, the vocabulary product on its
// libraries, each with the learner's books.
#pragma once

#include <QString>

#include <memory>
#include <vector>

#include "catalogue/model/catalogue_model.h"
#include "catalogue/model/record_maintenance.h"
#include "launch.h"

namespace pellacor {

class GuideModel;
class VocabularyModel;

// What the learner wants to do with the selected node.
enum class NodeUse { Practice, Test, ResetRecords };

class CatalogueProduct {
 public:
  virtual ~CatalogueProduct() = default;

  virtual Catalogue& catalogue() = 0;
  // The panel shows a chart of the selected chapter's questions.
  virtual bool chartsChapters() const = 0;
  // A node stands for one library (CurQtLibFile), whose counts the panel shows.
  virtual bool selectsLibraries() const = 0;

  // Builds the nodes the product makes itself, before the tree is filled.
  virtual void load() {}
  // Why the node cannot be used so, for the learner; empty when it can.
  virtual QString useProblem(int node, NodeUse use) const = 0;
  // The files a practice run at the node reads, and a chapter's grammar points.
  virtual void practiceFiles(int node, NodeKind kind, practice::LaunchTarget* target) const = 0;

  // AddNewBook; the new node or -1.
  virtual int addBook(const QString& type, const QString& bookFile, int newQtNum) = 0;
  // RefreshUserbookInfo: recounts the selected book; false when there was nothing to recount.
  virtual bool refreshBook(int selected, const QString& bookFile) = 0;
  // RefreshBookInfo: recounts a book node after questions were added elsewhere; false when the
  // product keeps no count to refresh.
  virtual bool recountBook(int node) = 0;
  // DeleteBook by its files.
  virtual void deleteBook(const QString& digestFile, const QString& qtLibFile) = 0;
  // The deletion of the selected node (btDeleteBook): its question and the deletion.
  virtual QString deleteQuestion(const TreeNode& node, NodeKind kind) const = 0;
  virtual void deleteNode(int node, NodeKind kind) = 0;
  // btDeleteRecord on a node the learner confirmed.
  virtual ResetResult resetRecords(int node, NodeKind kind) = 0;
};

// Mode 5: the guide's catalogue, shared with the grammar view.
std::unique_ptr<CatalogueProduct> grammarCatalogue(GuideModel* guide);
// Mode 6: the libraries of the installation and the learner's; curQtLibFile is the window's
// CurQtLibFile.
std::unique_ptr<CatalogueProduct> vocabularyCatalogue(VocabularyModel* vocabulary, QString* curQtLibFile);

}  // namespace pellacor
