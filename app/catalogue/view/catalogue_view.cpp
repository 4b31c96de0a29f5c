/*
 * Links the form's question tree to a CatalogueProduct picked by mode: 5 is the grammar product,
 * any other mode the vocabulary product. It mirrors the product's Catalogue tree into the
 * QTreeWidget and turns presses and keyboard moves into nodeClick. nodeClick shows either a
 * chapter caption with its statistic chart or a library's count panel. Book additions, refreshes
 * and deletions go to the product first; syncTree then rebuilds the widget and reselects the key
 * captured beforehand. The syncing_ flag keeps the rebuild's own selection changes from running
 * nodeClick.
 */
#include "catalogue/view/catalogue_view.h"

#include <QApplication>
#include <QStyle>
#include <QUrl>

#include "catalogue/main_form.h"
#include "catalogue/view/tree_mirror.h"
#include "grammar/guide_model.h"
#include "program/program_state.h"
#include "program/settings.h"
#include "shell/messages.h"
#include "shell/skin.h"

namespace pellacor {
namespace {

// Settings key under which showChapter and showLibrary store the shown node's key; fill reads it
// back to reselect that node when the tree is first filled.
const QString kLastQtLibNode = QStringLiteral("LastQtLibNode");
// Link that showLibrary enables for installation libraries and disables for a learner's book.
const QString kWordFreqLink = QStringLiteral("sub-btWordFreq");
const QString kPracticeOpenDelete =
    QStringLiteral("当前您正在做的练习还没有完成，请先切换到练习窗口，退出当前练习，然后才能删除题库");
const QString kGraphHint = QStringLiteral("    同一题目可能同时属于不同分类，比如既是小学的，又是初中的");
// Stems of the chart's label names, e.g. "lbXiaoxue" for a caption and "piXiaoxue(0)" to
// "piXiaoxue(2)" for its bars; in countStatisticGraph position g names the labels for tallies[g].
const char* const kGroupNames[] = {"Xiaoxue", "Chuzhong", "Gaozhong", "Daxue"};

}  // namespace

// The vocabulary product gets the window's CurQtLibFile pointer, so selecting a library updates
// the window's copy directly.
CatalogueView::CatalogueView(MainForm* form, int mode, GuideModel* guide, QString* curQtLibFile)
    : QObject(form),
      form_(form),
      guide_(guide),
      curQtLibFile_(curQtLibFile),
      product_(mode == 5 ? grammarCatalogue(guide) : vocabularyCatalogue(&vocabulary_, curQtLibFile)) {
  // Without the tree nothing else is built; selectedNode then returns -1 and syncTree does
  // nothing.
  tree_ = form->findChild<QTreeWidget*>(QStringLiteral("treeQuestion"));
  if (tree_ == nullptr) return;
  // The signal does not say which button was pressed, so the global mouse state is read; a right
  // press is recorded as right and every other press as left.
  connect(tree_, &QTreeWidget::itemPressed, this, [this](QTreeWidgetItem*, int) {
    button_ = QApplication::mouseButtons() & Qt::RightButton ? Qt::RightButton : Qt::LeftButton;
    nodeClick();
  });
  // Handles keyboard moves only: a mouse press already ran nodeClick through itemPressed, and a
  // rebuild under syncing_ must not show anything.
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this] {
    if (!syncing_ && !(QApplication::mouseButtons() & (Qt::LeftButton | Qt::RightButton))) nodeClick();
  });

  // The caption of the chosen set, in the question panel.
  if (QWidget* panel = form->findChild<QWidget*>(QStringLiteral("piQuestion"))) {
    lbCurChapter_ = new QLabel(kUnselectedChapter, panel);
    lbCurChapter_->setObjectName(QStringLiteral("lbCurChapter"));
    lbCurChapter_->setAccessibleDescription(QStringLiteral("lbCurChapter"));
    lbCurChapter_->setAccessibleName(kUnselectedChapter);
    // On the row of the panel's title, after it.
    QLabel* title = panel->findChild<QLabel*>(QStringLiteral("lbCurQt"));
    // Falls back to a fixed row when lbCurQt is missing. The caption starts 200 px right of the
    // title and leaves a 20 px margin, e.g. panel width 700 and x 20 give width 460.
    QRect row = title != nullptr ? title->geometry() : QRect(20, 14, 180, 26);
    lbCurChapter_->setGeometry(row.x() + 200, row.y(), panel->width() - row.x() - 220, row.height());
    lbCurChapter_->setStyleSheet(QStringLiteral("font-size:15px; color:#8a2b0a;"));
  }
  if (product_->selectsLibraries()) buildLibraryStatus();
  showStatisticGraph(false);  // shown for a chosen chapter only
}

Catalogue& CatalogueView::catalogue() { return product_->catalogue(); }

QLabel* CatalogueView::label(const QString& name) const { return form_->findChild<QLabel*>(name); }

void CatalogueView::setChapter(const QString& text) {
  if (lbCurChapter_ == nullptr) return;
  lbCurChapter_->setText(text);
  lbCurChapter_->setAccessibleName(text);
}

// Six labels stacked 34 px apart: the first, in bold, holds the library's name and the rest hold
// the counts that wordsQtStatistic fills. The panel stays hidden until showLibrary shows it.
void CatalogueView::buildLibraryStatus() {
  QWidget* panel = form_->findChild<QWidget*>(QStringLiteral("piQuestion"));
  if (panel == nullptr) return;
  piQtLibStatus_ = new QWidget(panel);
  piQtLibStatus_->setObjectName(QStringLiteral("piQtLibStatus"));
  piQtLibStatus_->setAccessibleName(QStringLiteral("题库统计"));
  piQtLibStatus_->setAccessibleDescription(QStringLiteral("piQtLibStatus"));
  piQtLibStatus_->setGeometry(280, 118, panel->width() - 300, 230);
  const QStringList names{QStringLiteral("lbCurQtLib"), QStringLiteral("lbTotalNum"), QStringLiteral("lbUnDoneNum"),
                          QStringLiteral("lbDoneNum"),  QStringLiteral("lbWrongNum"), QStringLiteral("lbRightNum")};
  for (int i = 0; i < names.size(); ++i) {
    auto* l = new QLabel(piQtLibStatus_);
    l->setObjectName(names[i]);
    l->setAccessibleDescription(names[i]);
    l->setGeometry(0, i * 34, piQtLibStatus_->width(), 28);
    l->setStyleSheet(i == 0 ? QStringLiteral("font-weight:bold; font-size:15px; color:#1d3f6e;")
                            : QStringLiteral("font-size:15px;"));
  }
  piQtLibStatus_->hide();
}

// The node index sits on each item under kItemNodeRole; -1 means no tree or no current item, and
// callers check it with isValid.
int CatalogueView::selectedNode() const {
  QTreeWidgetItem* item = tree_ ? tree_->currentItem() : nullptr;
  return item != nullptr ? item->data(0, kItemNodeRole).toInt() : -1;
}

// selectKey also sets syncing_, so restoring the selection never runs nodeClick; callers that need
// the panel refreshed call nodeClick themselves.
void CatalogueView::syncTree(const QString& selectKeyAfter) {
  if (tree_ == nullptr) return;
  syncing_ = true;
  mirrorTree(tree_, catalogue().tree);
  syncing_ = false;
  if (!selectKeyAfter.isEmpty()) selectKey(selectKeyAfter);
}

// An unknown key leaves whatever selection mirrorTree produced.
void CatalogueView::selectKey(const QString& key) {
  QTreeWidgetItem* item = itemOfKey(tree_, key);
  if (item == nullptr) return;
  syncing_ = true;
  tree_->setCurrentItem(item);
  syncing_ = false;
}

// load must run before syncTree because it builds the product's own nodes. The remembered node is
// reselected and shown as a left press only if its key still exists.
void CatalogueView::fill() {
  product_->load();
  syncTree({});
  setChapter(kUnselectedChapter);
  QString last = ReadUserSetting(kLastQtLibNode);
  if (!last.isEmpty() && catalogue().tree.findKey(last) >= 0) {
    selectKey(last);
    button_ = Qt::LeftButton;
    nodeClick();
  }
}

// An invalid node, such as -1, changes nothing.
void CatalogueView::nodeClick() {
  int node = selectedNode();
  if (!catalogue().tree.isValid(node)) return;
  if (QLabel* prompt = label(QStringLiteral("lbQtInfo"))) prompt->hide();  // something is selected now
  form_->setBookSelected(isLearnerFile(catalogue().kindOf(node)));
  if (product_->selectsLibraries())
    showLibrary(node);
  else
    showChapter(node);
}

// showStatisticGraph must run first: countStatisticGraph keeps bars hidden while graphShown_ is
// false.
void CatalogueView::showChapter(int node) {
  const TreeNode& n = catalogue().tree.node(node);
  setChapter(n.text);
  SaveUserSetting(kLastQtLibNode, n.key);
  bool chapter = catalogue().kindOf(node) == NodeKind::Chapter;
  showStatisticGraph(chapter);
  if (chapter) countStatisticGraph();
}

// Clears the window's current library so later actions do not act on a library that is no longer
// selected.
void CatalogueView::showNoLibrary() {
  if (curQtLibFile_ != nullptr) curQtLibFile_->clear();
  if (piQtLibStatus_ != nullptr) piQtLibStatus_->hide();
  setChapter(kUnselectedChapter);
}

// If a node is still selected after the rebuild, its panel is shown again; otherwise no book or
// library counts as selected.
void CatalogueView::afterDeletion() {
  if (catalogue().tree.isValid(selectedNode())) {
    nodeClick();
    return;
  }
  form_->setBookSelected(false);
  if (product_->selectsLibraries()) showNoLibrary();  // the selected library is gone with its node
}

// Nodes that do not stand for a library clear the current library. A learner's book still sets
// CurQtLibFile but keeps the word-frequency link disabled and the count panel hidden.
void CatalogueView::showLibrary(int node) {
  const TreeNode& n = catalogue().tree.node(node);
  const NodeKind kind = catalogue().kindOf(node);
  if (!standsForLibrary(kind)) {
    showNoLibrary();
    return;
  }
  QString file = vocabulary_.libraryFileOf(node);
  if (curQtLibFile_ != nullptr) *curQtLibFile_ = file;
  bool userBook = kind == NodeKind::Book;
  form_->links().EnableLabel(kWordFreqLink, !userBook);
  setChapter(n.text);
  if (QLabel* l = label(QStringLiteral("lbCurQtLib"))) l->setText(n.text);
  SaveUserSetting(kLastQtLibNode, n.key);
  if (piQtLibStatus_ == nullptr) return;
  piQtLibStatus_->setVisible(!userBook);
  if (!userBook) wordsQtStatistic(file);
}

void CatalogueView::addNewBook(const QString& type, const QString& bookFile, int newQtNum) {
  // The key is captured before the product changes the catalogue, so syncTree can reselect it; the
  // new book is only scrolled into view, not selected.
  QString selected = tree_ && tree_->currentItem() ? tree_->currentItem()->data(0, kItemKeyRole).toString() : QString();
  int node = product_->addBook(type, bookFile, newQtNum);
  if (node < 0) return;
  syncTree(selected);
  // The learner sees the new book where it went, its folder opened.
  if (QTreeWidgetItem* added = itemOfKey(tree_, catalogue().tree.node(node).key)) tree_->scrollToItem(added);
}

void CatalogueView::refreshUserbookInfo(const QString& bookType, const QString& bookFile) {
  // The product decides what to recount from the selected node alone.
  Q_UNUSED(bookType);
  int selected = selectedNode();
  QString key = catalogue().tree.isValid(selected) ? catalogue().tree.node(selected).key : QString();
  // When nothing was recounted the widget is not rebuilt.
  if (!product_->refreshBook(selected, bookFile)) return;
  syncTree(key);
  // A library shows its counts again; a chapter's chart stays as it is.
  if (product_->selectsLibraries())
    nodeClick();
  else
    setChapter(catalogue().tree.node(selected).text);
}

void CatalogueView::refreshBookInfo(const QString& type, const QString& bookFile) {
  // Only digest-choice books are recounted; any other type is ignored.
  if (type != kDigestChoice) return;
  int node = catalogue().findBookNode(bookFile);
  if (node < 0) return;
  QString selected = tree_ && tree_->currentItem() ? tree_->currentItem()->data(0, kItemKeyRole).toString() : QString();
  if (!product_->recountBook(node)) return;
  syncTree(selected);
}

void CatalogueView::deleteBook(const QString& digestFile, const QString& qtLibFile) {
  int selected = selectedNode();
  QString key = catalogue().tree.isValid(selected) ? catalogue().tree.node(selected).key : QString();
  product_->deleteBook(digestFile, qtLibFile);
  syncTree(key);
  // The deleted book may have been the selected node, which afterDeletion detects.
  afterDeletion();
}

void CatalogueView::deleteSelectedBook() {
  // Marks that no tree press lies behind this action.
  button_ = Qt::NoButton;
  // Deletion is refused while a practice is open; the learner is told and switched to the practice
  // window through the form's btSwitch_click operation.
  if (programState().PracticeOpen) {
    showMessage(kPracticeOpenDelete, MessageKind::Information, form_);
    callOperation(form_, QStringLiteral("btSwitch_click"));
    return;
  }
  int node = selectedNode();
  // For the vocabulary product isQtLibSelected has already shown the reason when no library is
  // selected.
  if (product_->selectsLibraries() && !isQtLibSelected()) return;
  const NodeKind kind = catalogue().kindOf(node);
  if (kind == NodeKind::None) return;
  // The learner must confirm the product's question; declining leaves everything unchanged.
  if (!showMessage(product_->deleteQuestion(catalogue().tree.node(node), kind), MessageKind::Question, form_)) return;
  product_->deleteNode(node, kind);
  // No key is passed because the deleted node cannot be reselected.
  syncTree({});
  afterDeletion();
}

// Shows the product's reason and returns false, so callers stop without adding messages of their
// own.
bool CatalogueView::usable(int node, NodeUse use) {
  const QString problem = product_->useProblem(node, use);
  if (problem.isEmpty()) return true;
  showMessage(problem, MessageKind::Information, form_);
  return false;
}

// The product fills the files first. A learner's book then gets its file from the learner's book
// folder, and an imported library reads its questions there with "?UserImport" and no index file.
// Other kinds keep what the product set.
bool CatalogueView::practiceTarget(bool testMode, practice::LaunchTarget* target) {
  button_ = Qt::NoButton;
  int node = selectedNode();
  if (!usable(node, testMode ? NodeUse::Test : NodeUse::Practice)) return false;
  const TreeNode& n = catalogue().tree.node(node);
  SaveUserSetting(QStringLiteral("LastQtClass"), n.key);
  const QString learnerBooks = userbookDir(programState().LearnerDir);
  const QString file = Catalogue::bookFileOfKey(n.key);
  target->nodeText = n.text;
  const NodeKind kind = catalogue().kindOf(node);
  product_->practiceFiles(node, kind, target);
  switch (kind) {
    case NodeKind::Book:
      target->kind = practice::LaunchKind::Book;
      target->userQtLib = fileInFolder(learnerBooks, file);
      break;
    case NodeKind::ImportedLibrary:
      target->kind = practice::LaunchKind::Import;
      target->userQtLib = QStringLiteral("?UserImport");
      target->qtLibFile = fileInFolder(learnerBooks, file);
      target->idxFile.clear();
      break;
    default: target->kind = practice::LaunchKind::Category;
  }
  return true;
}

// A node counts as selected only when practice is allowed at it; otherwise the reason is shown.
bool CatalogueView::isQtLibSelected() { return usable(selectedNode(), NodeUse::Practice); }

void CatalogueView::deleteRecords() {
  button_ = Qt::NoButton;
  int node = selectedNode();
  if (!usable(node, NodeUse::ResetRecords)) return;
  const TreeNode& n = catalogue().tree.node(node);
  const NodeKind kind = catalogue().kindOf(node);
  if (!showMessage(resetQuestion(n.text), MessageKind::Question, form_)) return;
  // The vocabulary product's counts are refreshed for library nodes before any write-failure
  // warning; the grammar product's chart is recounted after it.
  ResetResult result = product_->resetRecords(node, kind);
  if (product_->selectsLibraries() && kind != NodeKind::Book && curQtLibFile_ != nullptr)
    wordsQtStatistic(*curQtLibFile_);
  if (result == ResetResult::WriteFailed) showMessage(kProgressWriteFailed, MessageKind::Warning, form_);
  if (product_->chartsChapters() && !isLearnerFile(kind)) countStatisticGraph();
}

// Toggles every chart label: each group's caption and three bars, the three legend pairs, and the
// hint for the chapter product.
void CatalogueView::showStatisticGraph(bool show) {
  graphShown_ = show;
  for (const char* group : kGroupNames) {
    const QString g = QString::fromLatin1(group);
    if (QLabel* l = label(QStringLiteral("lb") + g)) l->setVisible(show);
    for (int b = 0; b < 3; ++b)
      if (QLabel* bar = label(QStringLiteral("pi%1(%2)").arg(g).arg(b))) bar->setVisible(show);
  }
  for (const char* hint : {"Undone", "Right", "Wrong"}) {
    if (QLabel* l = label(QStringLiteral("pi%1Hint").arg(QLatin1String(hint)))) l->setVisible(show);
    if (QLabel* l = label(QStringLiteral("lb%1Hint").arg(QLatin1String(hint)))) l->setVisible(show);
  }
  if (QLabel* hint = product_->chartsChapters() ? label(QStringLiteral("lbHint")) : nullptr) {
    hint->setText(kGraphHint);
    hint->setAccessibleName(kGraphHint);
    hint->setVisible(show);
  }
}

// Groups with no questions, or with the chart hidden, are hidden; a group with any label missing
// is skipped. Bar 0 spans from 66 px past the caption to 12 px before the panel's edge, e.g.
// caption x 20 and panel width 600 give left 86 and width 502. barGeometry places the done and
// wrong bars inside it, and raise keeps them above bar 0.
void CatalogueView::countStatisticGraph() {
  if (!product_->chartsChapters()) return;
  GroupTallies tallies = guide_->chapterTallies(selectedNode());
  for (int g = 0; g < kGroupCount; ++g) {
    const QString name = QString::fromLatin1(kGroupNames[g]);
    QLabel* caption = label(QStringLiteral("lb") + name);
    QLabel* bars[3];
    for (int b = 0; b < 3; ++b) bars[b] = label(QStringLiteral("pi%1(%2)").arg(name).arg(b));
    if (caption == nullptr || bars[0] == nullptr || bars[1] == nullptr || bars[2] == nullptr) continue;
    const Tally& t = tallies[g];
    bool shown = graphShown_ && t.total > 0;
    caption->setVisible(shown);
    for (QLabel* bar : bars) bar->setVisible(shown);
    if (!shown) continue;
    caption->setText(chartLabel(g, t.total));
    caption->setAccessibleName(caption->text());
    caption->adjustSize();
    QWidget* panel = bars[0]->parentWidget();
    int left = caption->x() + 66;
    QRect total(left, bars[0]->y(), panel->width() - left - 12, bars[0]->height());
    bars[0]->setGeometry(total);
    BarGeometry geo = barGeometry(total, t);
    bars[1]->setVisible(geo.done.has_value());
    bars[2]->setVisible(geo.wrong.has_value());
    if (geo.done) bars[1]->setGeometry(*geo.done);
    if (geo.wrong) bars[2]->setGeometry(*geo.wrong);
    bars[0]->setToolTip(QStringLiteral("共 %1 题").arg(t.total));
    bars[1]->raise();
    bars[2]->raise();
  }
}

// The guide writes the records page, and the page it wrote is opened; a failed write only warns
// about the records folder.
void CatalogueView::problemStatistic() {
  if (!product_->chartsChapters()) return;
  auto path = guide_->writeRecords();
  if (!path) {
    showMessage(QStringLiteral("学习记录统计表无法写入，请检查学习记录文件夹是否可写。"), MessageKind::Warning, form_);
    return;
  }
  openLocalPage(*path, form_);
}

// texts must follow the order of names: texts[0] goes to lbTotalNum and so on through lbRightNum.
// lbCurQtLib is set by showLibrary, not here.
void CatalogueView::wordsQtStatistic(const QString& qtlibFile) {
  if (!product_->selectsLibraries()) return;
  auto texts = libraryCountTexts(vocabulary_.libraryCounts(qtlibFile));
  const QString names[] = {QStringLiteral("lbTotalNum"), QStringLiteral("lbUnDoneNum"), QStringLiteral("lbDoneNum"),
                           QStringLiteral("lbWrongNum"), QStringLiteral("lbRightNum")};
  for (int i = 0; i < 5; ++i)
    if (QLabel* l = label(names[i])) {
      l->setText(texts[i]);
      l->setAccessibleName(texts[i]);
    }
}

}  // namespace pellacor
