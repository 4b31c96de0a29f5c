#include "catalogue/view/catalogue_view.h"

#include <QApplication>
#include <QStyle>
#include <QUrl>

#include "catalogue/main_form.h"
#include "catalogue/view/tree_mirror.h"
#include "grammar/guide_model.h"
#include "shell/skin.h"
#include "shell/messages.h"
#include "program/program_state.h"
#include "program/settings.h"

namespace pellacor {
namespace {

const QString kLastQtLibNode = QStringLiteral("LastQtLibNode");
const QString kDeleteBookLink = QStringLiteral("sub-btDeleteBook");
const QString kWordFreqLink = QStringLiteral("sub-btWordFreq");
const QString kPracticeOpenDelete =
    QStringLiteral("当前您正在做的练习还没有完成，请先切换到练习窗口，退出当前练习，然后才能删除题库");
const QString kGraphHint = QStringLiteral("    同一题目可能同时属于不同分类，比如既是小学的，又是初中的");
const char* const kGroupNames[] = {"Xiaoxue", "Chuzhong", "Gaozhong", "Daxue"};

}  // namespace

CatalogueView::CatalogueView(MainForm* form, int mode, GuideModel* guide, QString* curQtLibFile)
    : QObject(form), form_(form), mode_(mode), guide_(guide), curQtLibFile_(curQtLibFile) {
  tree_ = form->findChild<QTreeWidget*>(QStringLiteral("treeQuestion"));
  if (tree_ == nullptr) return;
  connect(tree_, &QTreeWidget::itemPressed, this, [this](QTreeWidgetItem*, int) {
    button_ = QApplication::mouseButtons() & Qt::RightButton ? Qt::RightButton : Qt::LeftButton;
    nodeClick();
  });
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
    QRect row = title != nullptr ? title->geometry() : QRect(20, 14, 180, 26);
    lbCurChapter_->setGeometry(row.x() + 200, row.y(), panel->width() - row.x() - 220, row.height());
    lbCurChapter_->setStyleSheet(QStringLiteral("font-size:15px; color:#8a2b0a;"));
  }
  if (mode_ == 6) buildMode6Status();
  showStatisticGraph(false);  // mode 6 has no chart; mode 5 shows it for a chosen chapter
}

Catalogue& CatalogueView::catalogue() { return mode_ == 5 ? guide_->catalogue : vocabulary_.catalogue; }

QLabel* CatalogueView::label(const QString& name) const { return form_->findChild<QLabel*>(name); }

void CatalogueView::setChapter(const QString& text) {
  if (lbCurChapter_ == nullptr) return;
  lbCurChapter_->setText(text);
  lbCurChapter_->setAccessibleName(text);
}

void CatalogueView::buildMode6Status() {
  QWidget* panel = form_->findChild<QWidget*>(QStringLiteral("piQuestion"));
  if (panel == nullptr) return;
  piQtLibStatus_ = new QWidget(panel);
  piQtLibStatus_->setObjectName(QStringLiteral("piQtLibStatus"));
  piQtLibStatus_->setAccessibleName(QStringLiteral("题库统计"));
  piQtLibStatus_->setAccessibleDescription(QStringLiteral("piQtLibStatus"));
  piQtLibStatus_->setGeometry(280, 118, panel->width() - 300, 230);
  const QStringList names{QStringLiteral("lbCurQtLib"), QStringLiteral("lbTotalNum"), QStringLiteral("lbUnDoneNum"),
                          QStringLiteral("lbDoneNum"), QStringLiteral("lbWrongNum"), QStringLiteral("lbRightNum")};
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

int CatalogueView::selectedNode() const {
  QTreeWidgetItem* item = tree_ ? tree_->currentItem() : nullptr;
  return item != nullptr ? item->data(0, kItemNodeRole).toInt() : -1;
}

void CatalogueView::syncTree(const QString& selectKeyAfter) {
  if (tree_ == nullptr) return;
  syncing_ = true;
  mirrorTree(tree_, catalogue().tree);
  syncing_ = false;
  if (!selectKeyAfter.isEmpty()) selectKey(selectKeyAfter);
}

void CatalogueView::selectKey(const QString& key) {
  QTreeWidgetItem* item = itemOfKey(tree_, key);
  if (item == nullptr) return;
  syncing_ = true;
  tree_->setCurrentItem(item);
  syncing_ = false;
}

void CatalogueView::fill() {
  const ProgramState& state = programState();
  if (mode_ == 6) {
    std::vector<LibraryEntry> libraries;
    for (const LibraryFile& f : state.LibraryFiles)
      libraries.push_back({f.dataFile, libraryCaption(state.InstallDir, f)});
    vocabulary_.load(state.InstallDir, state.LearnerDir, libraries);
  }
  syncTree({});
  setChapter(kUnselectedChapter);
  QString last = ReadUserSetting(kLastQtLibNode);
  if (!last.isEmpty() && catalogue().tree.findKey(last) >= 0) {
    selectKey(last);
    button_ = Qt::LeftButton;
    nodeClick();
  }
}

void CatalogueView::nodeClick() {
  int node = selectedNode();
  if (!catalogue().tree.isValid(node)) return;
  if (QLabel* prompt = label(QStringLiteral("lbQtInfo"))) prompt->hide();  // something is selected now
  bool book = isBookKey(catalogue().tree.node(node).key);
  form_->links().EnableLabel(kDeleteBookLink, book);
  form_->setBookSelected(book);
  if (mode_ == 5) nodeClickMode5(node); else nodeClickMode6(node);
}

void CatalogueView::nodeClickMode5(int node) {
  const TreeNode& n = catalogue().tree.node(node);
  setChapter(n.text);
  SaveUserSetting(kLastQtLibNode, n.key);
  bool chapter = !n.text.contains(QStringLiteral("(0题")) && !isBookKey(n.key) && node != catalogue().digestRoot;
  showStatisticGraph(chapter);
  if (chapter) countStatisticGraph();
}

void CatalogueView::showNoLibrary() {
  if (curQtLibFile_ != nullptr) curQtLibFile_->clear();
  if (piQtLibStatus_ != nullptr) piQtLibStatus_->hide();
  setChapter(kUnselectedChapter);
}

void CatalogueView::afterDeletion() {
  if (catalogue().tree.isValid(selectedNode())) nodeClick();
  else if (mode_ == 6) showNoLibrary();  // the selected library is gone with its node
}

void CatalogueView::nodeClickMode6(int node) {
  const TreeNode& n = catalogue().tree.node(node);
  if (!n.key.contains(u'|')) {
    showNoLibrary();
    return;
  }
  QString file = vocabulary_.libraryFileOf(node);
  if (curQtLibFile_ != nullptr) *curQtLibFile_ = file;
  bool userBook = Catalogue::bookFileOfKey(n.key).endsWith(QLatin1String("usd"), Qt::CaseInsensitive);
  form_->links().EnableLabel(kWordFreqLink, !userBook);
  setChapter(n.text);
  if (QLabel* l = label(QStringLiteral("lbCurQtLib"))) l->setText(n.text);
  SaveUserSetting(kLastQtLibNode, n.key);
  if (piQtLibStatus_ == nullptr) return;
  piQtLibStatus_->setVisible(!userBook);
  if (!userBook) wordsQtStatistic(file);
}

void CatalogueView::addNewBook(const QString& type, const QString& bookFile, int newQtNum) {
  QString selected = tree_ && tree_->currentItem() ? tree_->currentItem()->data(0, kItemKeyRole).toString() : QString();
  int node = mode_ == 5 ? guide_->addBook(type, bookFile) : vocabulary_.addBook(type, bookFile, newQtNum);
  if (node < 0) return;
  syncTree(selected);
  // The learner sees the new book where it went, its folder opened.
  if (QTreeWidgetItem* added = itemOfKey(tree_, catalogue().tree.node(node).key)) tree_->scrollToItem(added);
}

void CatalogueView::refreshUserbookInfo(const QString& bookType, const QString& bookFile) {
  Q_UNUSED(bookType);
  int selected = selectedNode();
  QString key = catalogue().tree.isValid(selected) ? catalogue().tree.node(selected).key : QString();
  if (mode_ == 5) {
    if (!guide_->refreshBookNode(selected)) return;
    syncTree(key);
    setChapter(catalogue().tree.node(selected).text);
    return;
  }
  if (vocabulary_.refreshBook(bookFile) < 0) return;
  syncTree(key);
  nodeClick();
}

void CatalogueView::refreshBookInfo(const QString& type, const QString& bookFile) {
  if (mode_ != 5 || type != kDigestChoice) return;
  int node = catalogue().findBookNode(bookFile);
  if (node < 0) return;
  QString selected = tree_ && tree_->currentItem() ? tree_->currentItem()->data(0, kItemKeyRole).toString() : QString();
  guide_->refreshBookNode(node);
  syncTree(selected);
}

void CatalogueView::deleteBook(const QString& digestFile, const QString& qtLibFile) {
  int selected = selectedNode();
  QString key = catalogue().tree.isValid(selected) ? catalogue().tree.node(selected).key : QString();
  QString library = qtLibFile;
  if (mode_ == 6) {
    vocabulary_.deleteBook(digestFile, qtLibFile);
  } else {
    deleteBookAndNodes(catalogue(), programState().LearnerDir, digestFile, library);
  }
  syncTree(key);
  afterDeletion();
}

void CatalogueView::deleteSelectedBook() {
  button_ = Qt::NoButton;
  if (programState().PracticeOpen) {
    showMessage(kPracticeOpenDelete, MessageKind::Information, form_);
    callOperation(form_, QStringLiteral("btSwitch_click"));
    return;
  }
  int node = selectedNode();
  if (mode_ == 6 && !isQtLibSelected()) return;
  if (!catalogue().tree.isValid(node)) return;
  const TreeNode& n = catalogue().tree.node(node);
  const QString key = n.key;
  QString question = QStringLiteral("真的要删除题库“") + n.text;
  bool userBook = key.startsWith(kDigestChoice);
  if (mode_ == 5) question += QStringLiteral("”吗？");
  else if (userBook) question += QStringLiteral("”吗？仅摘录题库被删除，原题不会被删除。");
  else question += QStringLiteral("”吗？从该题库摘录的题库，也会一起被删除。");
  if (!showMessage(question, MessageKind::Question, form_)) return;

  if (mode_ == 5) {
    guide_->deleteBook(node);
    syncTree({});
  } else {
    QString file = Catalogue::bookFileOfKey(key);
    vocabulary_.deleteBook(userBook ? file : QString(), userBook ? QString() : vocabulary_.libraryFileOf(node));
    syncTree({});
  }
  afterDeletion();
}

bool CatalogueView::practiceTarget(bool testMode, practice::LaunchTarget* target) {
  button_ = Qt::NoButton;
  int node = selectedNode();
  const TreeModel& t = catalogue().tree;
  if (mode_ == 6 && !isQtLibSelected()) return false;
  if (mode_ == 5 && !t.isValid(node)) {
    showMessage(testMode ? QStringLiteral("请先在习题目录中选中一个专项，然后才能测验")
                         : QStringLiteral("请先在习题目录中选中一个专项，然后才能练习"),
                MessageKind::Information, form_);
    return false;
  }
  if (mode_ == 5 && node == catalogue().digestRoot) {
    showMessage(kResetDigestRoot, MessageKind::Information, form_);
    return false;
  }
  const TreeNode& n = t.node(node);
  SaveUserSetting(QStringLiteral("LastQtClass"), n.key);
  const QString learnerBooks = userbookDir(programState().LearnerDir);
  const QString file = Catalogue::bookFileOfKey(n.key);
  target->nodeText = n.text;
  if (mode_ == 5) {
    target->qtLibFile = grammarDataFile();
    target->idxFile = grammarIndexFile();
  } else {
    target->qtLibFile = curQtLibFile_ != nullptr ? *curQtLibFile_ : QString();
  }
  if (n.key.startsWith(kDigestChoice)) {
    target->kind = practice::LaunchKind::Book;
    target->userQtLib = fileInFolder(learnerBooks, file);
  } else if (n.key.startsWith(kImportChoice)) {
    target->kind = practice::LaunchKind::Import;
    target->userQtLib = QStringLiteral("?UserImport");
    target->qtLibFile = fileInFolder(learnerBooks, file);
    target->idxFile.clear();
  } else {
    target->kind = practice::LaunchKind::Category;
    if (mode_ == 5)
      for (int point : guide_->pointsOfCatalogueNode(node)) target->grammarIds.push_back(point);
  }
  return true;
}

bool CatalogueView::isQtLibSelected() {
  QString problem = catalogue().librarySelectionProblem(selectedNode());
  if (problem.isEmpty() && curQtLibFile_ != nullptr && curQtLibFile_->isEmpty())
    problem = catalogue().librarySelectionProblem(-1);
  if (problem.isEmpty()) return true;
  showMessage(problem, MessageKind::Information, form_);
  return false;
}

void CatalogueView::deleteRecords() {
  button_ = Qt::NoButton;
  int node = selectedNode();
  const TreeModel& t = catalogue().tree;
  if (mode_ == 5) {
    if (!t.isValid(node)) {
      showMessage(kResetNothingSelected, MessageKind::Information, form_);
      return;
    }
    if (node == catalogue().digestRoot) {
      showMessage(kResetDigestRoot, MessageKind::Information, form_);
      return;
    }
  } else if (!isQtLibSelected()) {
    return;
  }
  const TreeNode& n = t.node(node);
  if (!showMessage(resetQuestion(n.text), MessageKind::Question, form_)) return;
  ResetResult result;
  if (mode_ == 5) {
    result = guide_->resetRecords(node);
  } else {
    QString file = Catalogue::bookFileOfKey(n.key);
    bool userBook = file.endsWith(QLatin1String(".usd"), Qt::CaseInsensitive);
    QString book = userBook ? fileInFolder(userbookDir(programState().LearnerDir), file) : QString();
    result = vocabulary_.resetRecords(book, curQtLibFile_ != nullptr ? *curQtLibFile_ : QString());
    if (!userBook && curQtLibFile_ != nullptr) wordsQtStatistic(*curQtLibFile_);
  }
  if (result == ResetResult::WriteFailed) showMessage(kProgressWriteFailed, MessageKind::Warning, form_);
  if (mode_ == 5 && !isBookKey(n.key)) countStatisticGraph();
}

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
  if (QLabel* hint = mode_ == 5 ? label(QStringLiteral("lbHint")) : nullptr) {
    hint->setText(kGraphHint);
    hint->setAccessibleName(kGraphHint);
    hint->setVisible(show);
  }
}

void CatalogueView::countStatisticGraph() {
  if (mode_ != 5) return;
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

void CatalogueView::problemStatistic() {
  if (mode_ != 5) return;
  auto path = guide_->writeRecords();
  if (!path) {
    showMessage(QStringLiteral("学习记录统计表无法写入，请检查学习记录文件夹是否可写。"), MessageKind::Warning, form_);
    return;
  }
  openLocalPage(*path, form_);
}

void CatalogueView::wordsQtStatistic(const QString& qtlibFile) {
  if (mode_ != 6) return;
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
