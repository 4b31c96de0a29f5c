// The catalogue tree of a main window (both products): mirrors the catalogue model into
// treeQuestion, handles node clicks, books, record resets and the statistics of the selection.
// The main windows forward their public operations here.
#pragma once

#include <QHash>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QTreeWidget>

#include <memory>

#include "catalogue/model/vocabulary_model.h"
#include "catalogue/view/catalogue_product.h"
#include "launch.h"

namespace pellacor {

class MainForm;
class GuideModel;

class CatalogueView : public QObject {
  Q_OBJECT
 public:
  // Mode 5 works on the guide model (shared with the grammar view); mode 6 on its own model.
  // curQtLibFile is the window's CurQtLibFile (mode 6).
  CatalogueView(MainForm* form, int mode, GuideModel* guide, QString* curQtLibFile);

  // InitAllListBoxs' catalogue part, after the models are loaded.
  void fill();
  VocabularyModel& vocabulary() { return vocabulary_; }

  void addNewBook(const QString& type, const QString& bookFile, int newQtNum);
  void refreshUserbookInfo(const QString& bookType, const QString& bookFile);
  void refreshBookInfo(const QString& type, const QString& bookFile);
  void deleteBook(const QString& digestFile, const QString& qtLibFile);
  void deleteSelectedBook();  // btDeleteBook_Click
  bool isQtLibSelected();     // a library is selected (mode 6), else the learner is told why not
  void deleteRecords();       // btDeleteRecord_click

  void showStatisticGraph(bool show);
  void countStatisticGraph();
  void problemStatistic();
  void wordsQtStatistic(const QString& qtlibFile);
  bool statisticGraphShown() const { return graphShown_; }

  // The selected node as a practice launch (ToPractice); false after telling the learner why not.
  bool practiceTarget(bool testMode, practice::LaunchTarget* target);

  int selectedNode() const;
  QTreeWidget* tree() const { return tree_; }

 private:
  Catalogue& catalogue();
  void syncTree(const QString& selectKey);
  void selectKey(const QString& key);
  void nodeClick();
  void showChapter(int node);  // chart of the chapter's questions (mode 5)
  void showLibrary(int node);  // the library's counts (mode 6)
  void showNoLibrary();        // no library selected
  void afterDeletion();        // the node-click handling of whatever is selected after a deletion
  QLabel* label(const QString& name) const;
  void setChapter(const QString& text);
  void buildLibraryStatus();
  // Tells the learner why the selected node cannot be used so; false then.
  bool usable(int node, NodeUse use);

  MainForm* form_;
  GuideModel* guide_;
  QString* curQtLibFile_;
  VocabularyModel vocabulary_;
  std::unique_ptr<CatalogueProduct> product_;
  QPointer<QTreeWidget> tree_;
  QLabel* lbCurChapter_ = nullptr;
  QWidget* piQtLibStatus_ = nullptr;
  Qt::MouseButton button_ = Qt::NoButton;
  bool graphShown_ = false;
  bool syncing_ = false;
};

}  // namespace pellacor
