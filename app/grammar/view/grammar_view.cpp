/*
 * Runs the grammar guide in the main form. An article tree item selects a point, its document is
 * injected into a blank page in the content view, and the caption, practice links, history buttons
 * and left-pane tabs follow the point in CurGrammarId and CurContentCaption. A document that
 * arrives while the blank page is still loading waits in pendingDocument_ until blankShown
 * displays it. After each injection, armDocument registers sound images and grammar links for
 * mouse-down, and those events return through handlePageEvent. navKind tells
 * LoadContentByGrammarId whether a load is a new visit for the history.
 */
#include "grammar/view/grammar_view.h"

#include <QApplication>
#include <QAudioOutput>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMediaPlayer>
#include <QStyle>

#include "catalogue/main_form.h"
#include "catalogue/model/catalogue_io.h"
#include "catalogue/view/tree_mirror.h"
#include "grammar/grammar_id.h"
#include "grammar/guide_model.h"
#include "program/program_state.h"
#include "program/settings.h"
#include "shell/html_view.h"
#include "shell/messages.h"

namespace pellacor {
namespace {

// Settings key holding the article-tree key of the last point opened; restoreLastPoint reads it
// and nodeClick writes it.
const QString kLastGrammarNode = QStringLiteral("LastGrammarNode");
const QString kNoPointChosen = QStringLiteral("您还没有选择要学的语法知识点。请在左边的语法目录中选择");
// Names of the two practice links under the caption, used for their layout, text and visibility.
const QString kItemLink = QStringLiteral("sub-btItemPractice");
const QString kTypicalLink = QStringLiteral("sub-btTypicalPractice");

// Gives sentence-sound images an id so they can be armed, and keeps the browser from following
// a grammar link that leads to another document (those are shown by injection instead). Answers
// the ids to arm.
const QString kPrepareDocument = QStringLiteral(
    "(function(){var n=0;"
    "document.querySelectorAll('[name^=\"SenSnd:\"]').forEach(function(e){if(!e.id)e.id='SenSnd-'+(n++);});"
    "document.querySelectorAll('[id^=\"grammarlink\"]').forEach(function(e){"
    "if(e.dataset.pellacorLink)return;e.dataset.pellacorLink='1';"
    "e.addEventListener('click',function(ev){var "
    "h=e.getAttribute('href')||'';if(h.indexOf('#')<0)ev.preventDefault();});"
    "});"
    "return Array.prototype.map.call(document.querySelectorAll('[id^=\"grammarlink\"],[id^=\"SenSnd-\"]'),"
    "function(e){return e.id;});})()");

// The href attribute of the element with this id.
QString hrefScript(const QString& id) {
  // The id is passed as a JSON array literal, so quotes or backslashes stay inside the string; for
  // example a'b becomes ["a'b"].
  QString quoted = QString::fromUtf8(QJsonDocument(QJsonArray{id}).toJson(QJsonDocument::Compact));
  return QStringLiteral(
             "(function(ids){var e=document.getElementById(ids[0]);return e?(e.getAttribute('href')||''):'';})(%1)")
      .arg(quoted);
}

// Hides every visible top-level window named ChoiceQtForm; it is called whenever the current point
// changes.
void hidePracticeWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("ChoiceQtForm") && w->isVisible()) w->hide();
}

}  // namespace

// Both clicks and activations on the article tree open a point through nodeClick.
GrammarView::GrammarView(MainForm* form, GuideModel* model) : QObject(form), form_(form), model_(model) {
  tree_ = form->findChild<QTreeWidget*>(QStringLiteral("treeArticle"));
  lbCurContent_ = form->findChild<QLabel*>(QStringLiteral("lbCurContent"));
  if (tree_ != nullptr) {
    connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { nodeClick(item); });
    connect(tree_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { nodeClick(item); });
  }

  // The grammar title bar: the point's caption above its two practice links.
  if (lbCurContent_ != nullptr) {
    // The caption sits on the first row (y 1, height 19) and the practice links on the second (y
    // 20). lbFileIdx is a hidden label that only holds the current document's file name.
    QWidget* bar = lbCurContent_->parentWidget();
    lbCurContent_->setGeometry(10, 1, 335, 19);
    lbFileIdx_ = new QLabel(bar);
    lbFileIdx_->setObjectName(QStringLiteral("lbFileIdx"));
    lbFileIdx_->setAccessibleDescription(QStringLiteral("lbFileIdx"));
    lbFileIdx_->hide();
  }
  if (SkinLink* l = form->links().GetLabel(kItemLink)) l->setGeometry(10, 20, 165, 18);
  if (SkinLink* l = form->links().GetLabel(kTypicalLink)) l->setGeometry(178, 20, 170, 18);

  // The left pane's tabs, in the pane header.
  if (QWidget* head = form->findChild<QWidget*>(QStringLiteral("piDirHead"))) {
    if (auto* caption = head->findChild<QLabel*>(QStringLiteral("lbDirHead"))) caption->hide();
    tabDir_ = new QTabBar(head);
    tabDir_->setObjectName(QStringLiteral("tabDir"));
    tabDir_->setAccessibleName(QStringLiteral("语法目录"));
    tabDir_->setAccessibleDescription(QStringLiteral("tabDir"));
    // Each tab keeps its key as tab data, and tabDir_Click and GrammarTools::selectTab find tabs
    // by that key rather than by index.
    const std::pair<const char*, QString> tabs[] = {{"DirAll", QStringLiteral("全部内容")},
                                                    {"DirMarked", QStringLiteral("标记内容")},
                                                    {"DirSearchResult", QStringLiteral("查找结果")}};
    for (const auto& [key, caption] : tabs) tabDir_->setTabData(tabDir_->addTab(caption), QString::fromLatin1(key));
    tabDir_->setGeometry(0, 0, head->width(), head->height());
    tabDir_->setExpanding(false);
    connect(tabDir_, &QTabBar::currentChanged, this, [this] { tabDir_Click(); });
  }
  form->links().HideLabel(QStringLiteral("sub-btRemoveBookmark"));  // only the marked tab offers it
  // The buttons and links that act on a point stay hidden until a point is shown.
  ShowGrammarFunctions(false);
}

HtmlView* GrammarView::view() const { return form_->contentView(); }

// Each name gets one tree. The new tree is a child of the article tree's parent inside the form,
// so later findChild calls return it. Without an article tree, nothing is made and nullptr comes
// back.
QTreeWidget* GrammarView::ensureTree(const QString& name) {
  if (auto* t = form_->findChild<QTreeWidget*>(name)) return t;
  if (tree_ == nullptr) return nullptr;
  // The marked and search trees belong to the marks and the search of the guide; until those
  // fill them they are empty trees in the same place.
  auto* t = new QTreeWidget(tree_->parentWidget());
  t->setObjectName(name);
  t->setAccessibleDescription(name);
  t->setAccessibleName(name == QLatin1String("treeMarkedDir") ? QStringLiteral("标记内容")
                                                              : QStringLiteral("查找结果"));
  t->setHeaderHidden(true);
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Takes the article tree's geometry and stays hidden until tabDir_Click shows its tab.
  t->setGeometry(tree_->geometry());
  t->hide();
  return t;
}

void GrammarView::fillTree() { mirrorTree(tree_, model_->article); }

QTreeWidgetItem* GrammarView::itemOfId(const QString& id) const {
  // An empty id, or one the article model does not contain, gives nullptr.
  int node = findTreeNode(model_->article, id);
  return node < 0 || id.isEmpty() ? nullptr : itemOfKey(tree_, model_->article.node(node).key);
}

// Also undoes the wrapped, taller prompt layout that restoreLastPoint uses when no point is
// chosen.
void GrammarView::setCaption(const QString& caption) {
  CurContentCaption = caption;
  if (lbCurContent_ == nullptr) return;
  lbCurContent_->setWordWrap(false);
  lbCurContent_->setGeometry(10, 1, 335, 19);  // above the point's two practice links
  lbCurContent_->setText(caption);
  lbCurContent_->setAccessibleName(caption);
}

void GrammarView::updateHistoryButtons() {
  form_->buttons().EnableButton(QStringLiteral("btPrev"), model_->history.canBack());
  form_->buttons().EnableButton(QStringLiteral("btNext"), model_->history.canForward());
}

// Only a kNewPoint load is recorded in the history; back and forward loads move within it without
// adding to it. The visit is recorded before the path lookup, and with no path the page is left
// untouched and false returned.
bool GrammarView::LoadContentByGrammarId(const QString& id) {
  CancelNextNavigation = false;
  if (navKind == kNewPoint) {
    model_->history.visit(id);
    updateHistoryButtons();
  }
  auto path = model_->documentPath(id);
  if (!path) return false;
  if (lbFileIdx_ != nullptr) lbFileIdx_->setText(GuideModel::documentFileName(*path));
  LoadContent(*path);
  return true;
}

void GrammarView::LoadContent(const QString& path) {
  CancelNextNavigation = false;
  // A damaged document shows a notice naming the file, never the page before it.
  showDocument(grammarDocumentBody(path));
}

void GrammarView::showDocument(const QString& html) {
  // Only the latest document waits; a second one sent before the blank page finishes replaces the
  // first.
  if (blankLoading_) {  // shown once the blank page is there
    pendingDocument_ = html;
    return;
  }
  view()->setBodyHtml(html);
  // Each document starts scrolled to the top and is armed again, because setting the body replaces
  // the elements armed before.
  view()->runScript(QStringLiteral("window.scrollTo(0,0)"));
  armDocument();
}

void GrammarView::armDocument() {
  view()->runScript(kPrepareDocument, [this](const QVariant& ids) {
    // The preparing script answers the ids of the grammar links and sound images, and each id is
    // armed for mouse-down.
    for (const QString& id : ids.toStringList()) view()->armMouseDown(id);
  });
}

// Drops any waiting document, then checks the blank page. If it is already complete at its URL, it
// is used at once. If it is still loading there, that load is awaited. Otherwise the body is
// emptied and the blank page loaded. restoreLastPoint always runs, and its document waits if the
// page is not ready.
void GrammarView::LoadBlankGrammarDocument() {
  GuideEntered = true;
  pendingDocument_.reset();
  const QUrl blank = HtmlView::localUrl(QStringLiteral("grammarguide/blank.htm"));
  // Usually the page is there already, or on its way (loaded while the start page showed).
  blankLoading_ = !(view()->url() == blank && view()->documentComplete());
  if (blankLoading_) {
    auto shown = [this](bool) {
      blankLoading_ = false;
      blankShown();
    };
    if (view()->url() == blank && view()->loading()) {
      view()->whenLoaded(shown);
    } else {
      view()->runScript(QStringLiteral("document.body && (document.body.innerHTML = '')"));
      view()->loadThen(blank, shown);
    }
  }
  restoreLastPoint();
  // With the blank page already complete, blankShown runs now rather than from a load callback.
  if (!blankLoading_) blankShown();
}

// Arms page events, shows the waiting document, then emits guideReady from the answer to a no-op
// script sent after it.
void GrammarView::blankShown() {
  view()->armDocumentEvents();
  if (pendingDocument_) showDocument(*std::exchange(pendingDocument_, std::nullopt));
  view()->runScript(QStringLiteral("1"), [this](const QVariant&) { emit guideReady(); });
}

void GrammarView::restoreLastPoint() {
  // A missing or stale saved key gives the no-point prompt with the point functions hidden.
  QTreeWidgetItem* last = itemOfKey(tree_, ReadUserSetting(kLastGrammarNode));
  if (last == nullptr) {
    CurGrammarId.clear();
    setCaption({});
    if (lbCurContent_ != nullptr) {
      // No practice links without a point: the prompt has the bar to itself, shown whole.
      lbCurContent_->setGeometry(10, 1, 490, 38);
      lbCurContent_->setWordWrap(true);
      lbCurContent_->setText(kNoPointChosen);
      lbCurContent_->setAccessibleName(kNoPointChosen);
    }
    ShowGrammarFunctions(false);
    return;
  }
  // The tree selects and scrolls to the saved point, and nodeClick loads it. An overview item
  // takes its parent's text as the caption.
  tree_->setCurrentItem(last);
  tree_->scrollToItem(last);
  const QString key = last->data(0, kItemKeyRole).toString();
  CurGrammarId = keyTail(key);
  setCaption(isOverviewText(last->text(0)) && last->parent() ? last->parent()->text(0) : last->text(0));
  nodeClick(last);
}

void GrammarView::SetCurGrammarContent(const QString& id) {
  CurGrammarId = id;
  setCaption(model_->titleOf(id));
}

void GrammarView::IndicateCurGrammarPoint(const QString& id) {
  // The question count is looked up by the id's number, the typical count by the id itself.
  // SetCurGrammarContent sets the caption from the model's title.
  int number = grammarIdNumber(id);
  if (SkinLink* l = form_->links().GetLabel(kItemLink)) {
    l->setText(QStringLiteral("当前知识点习题(%1题)").arg(model_->questionCount(number)));
    l->setAccessibleName(l->text());
  }
  SetCurGrammarContent(id);
  if (SkinLink* l = form_->links().GetLabel(kTypicalLink)) {
    l->setText(QStringLiteral("当前知识点典型例题(%1题)").arg(model_->typicalCount(id)));
    l->setAccessibleName(l->text());
  }
  hidePracticeWindow();
}

// Only keys containing '|' open a point, and keyTail gives its id. An overview caption is replaced
// by the parent's text, and the key is saved for the next start.
void GrammarView::nodeClick(QTreeWidgetItem* item) {
  if (item == nullptr) return;
  const QString key = item->data(0, kItemKeyRole).toString();
  if (!key.contains(u'|')) return;
  CurGrammarId = keyTail(key);
  IndicateCurGrammarPoint(CurGrammarId);
  if (isOverviewText(CurContentCaption) && item->parent() != nullptr) setCaption(item->parent()->text(0));
  navKind = kNewPoint;
  LoadContentByGrammarId(CurGrammarId);
  ShowGrammarFunctions(true);
  SaveUserSetting(kLastGrammarNode, key);
  hidePracticeWindow();
}

// Selects and scrolls to the point's item; with load set, it also opens the point through
// nodeClick.
void GrammarView::ShowGrammar(const QString& id, bool load) {
  QTreeWidgetItem* item = itemOfId(id);
  if (item == nullptr) return;
  tree_->setCurrentItem(item);
  tree_->scrollToItem(item);
  if (load) nodeClick(item);
}

// Four point buttons and both practice links share one visibility.
void GrammarView::ShowGrammarFunctions(bool show) {
  for (const QString& tag : {QStringLiteral("btMark"), QStringLiteral("btRemovePageMarks"),
                             QStringLiteral("btSearchInPage"), QStringLiteral("btToTree")})
    if (SkinImage* b = form_->buttons().GetButton(tag)) b->setVisible(show);
  for (const QString& tag : {kTypicalLink, kItemLink}) {
    if (show)
      form_->links().ShowLabel(tag);
    else
      form_->links().HideLabel(tag);
  }
}

// The page changes only when the history actually moved.
void GrammarView::btPrev_click() {
  if (model_->history.back()) showHistoryPoint(kBack);
}

void GrammarView::btNext_click() {
  if (model_->history.forward()) showHistoryPoint(kForward);
}

// navKind is set before the load so LoadContentByGrammarId does not record this step as a new
// visit.
void GrammarView::showHistoryPoint(NavKind kind) {
  updateHistoryButtons();
  navKind = kind;
  QString id = model_->history.current();
  LoadContentByGrammarId(id);
  IndicateCurGrammarPoint(id);
}

// Returns to the full tree and selects the current point without reloading it.
void GrammarView::btToTree_click() {
  if (tabDir_ != nullptr) tabDir_->setCurrentIndex(0);
  tabDir_Click();
  ShowGrammar(CurGrammarId, false);
}

void GrammarView::tabDir_Click() {
  // Without a tab bar, the key falls back to DirAll. Only the tree for the current key is visible,
  // and the remove link appears only on the marked tab while that tree has nodes.
  QString key = tabDir_ != nullptr ? tabDir_->tabData(tabDir_->currentIndex()).toString() : QStringLiteral("DirAll");
  QTreeWidget* marked = ensureTree(QStringLiteral("treeMarkedDir"));
  QTreeWidget* found = ensureTree(QStringLiteral("TreeSearchResult"));
  if (tree_ != nullptr) tree_->setVisible(key == QLatin1String("DirAll"));
  if (marked != nullptr) marked->setVisible(key == QLatin1String("DirMarked"));
  if (found != nullptr) found->setVisible(key == QLatin1String("DirSearchResult"));
  bool removeLink = key == QLatin1String("DirMarked") && marked != nullptr && marked->topLevelItemCount() > 0;
  if (removeLink)
    form_->links().ShowLabel(QStringLiteral("sub-btRemoveBookmark"));
  else
    form_->links().HideLabel(QStringLiteral("sub-btRemoveBookmark"));
}

void GrammarView::playSentence(const QString& name) {
  QString sound = name.mid(7);
  // The name comes from a page: it may only name a file of the sound folder.
  if (sound.isEmpty() || sound.contains(u'/') || sound.contains(u'\\') || sound.contains(QLatin1String(".."))) return;
  // One player is created on first use and reused for every later sentence.
  if (player_ == nullptr) {
    player_ = new QMediaPlayer(this);
    player_->setObjectName(QStringLiteral("mePlayer"));
    auto* output = new QAudioOutput(player_);
    output->setVolume(1.0);
    player_->setAudioOutput(output);
  }
  player_->setSource(QUrl(programState().MediaBase + QStringLiteral("SentenceSnd/") + sound + QStringLiteral(".mp3")));
  player_->play();
}

// Fills a typical-examples launch for the current point from the grammar data file and the grammar
// index file.
bool GrammarView::typicalTarget(practice::LaunchTarget* target) {
  if (CurGrammarId.isEmpty()) {
    showMessage(QStringLiteral("您需要先选好要进行练习的语法知识点"), MessageKind::Information, form_);
    return false;
  }
  target->kind = practice::LaunchKind::TypicalExamples;
  target->nodeText = CurContentCaption;
  target->qtLibFile = grammarDataFile();
  target->idxFile = grammarIndexFile();
  target->grammarIds = {grammarIdNumber(CurGrammarId)};
  return true;
}

bool GrammarView::practiceTarget(practice::LaunchTarget* target) {
  if (!typicalTarget(target)) return false;
  // Reuses the typical target and turns it into a point practice, refusing when the point has no
  // questions.
  if (model_->questionCount(target->grammarIds.front()) == 0) {
    showMessage(QStringLiteral("当前知识点没有语法题目"), MessageKind::Information, form_);
    return false;
  }
  target->kind = practice::LaunchKind::GrammarPoint;
  return true;
}

// True means the guide consumed the event. Every non-mousedown event is consumed, while the start
// link and unknown elements are left to the caller.
bool GrammarView::handlePageEvent(const QString& type, const QString& id, const QString& name) {
  if (type != QLatin1String("mousedown")) return true;  // no context menu; selection is the page's
  if (id == QLatin1String("lkbStartGrm")) return false;
  if (name.startsWith(QLatin1String("SenSnd:"))) {
    playSentence(name);
    return true;
  }
  if (id.startsWith(QLatin1String("grammarlink"))) {
    // The href is read from the page first, and the link is followed in the callback.
    view()->runScript(hrefScript(id), [this](const QVariant& href) { followGrammarLink(href.toString()); });
    return true;
  }
  return false;
}

void GrammarView::followGrammarLink(const QString& href) {
  if (href.contains(u'#')) {
    CancelNextNavigation = false;  // an in-page jump: the browser does it
    return;
  }
  // Hrefs shorter than ten characters are ignored. The id is the six characters ending four before
  // the end; for example ../g/123456.htm has 15 characters and mid(5, 6) gives 123456.
  if (href.size() < 10) return;
  QString target = href.mid(href.size() - 10, 6);
  navKind = kNewPoint;
  LoadContentByGrammarId(target);
  IndicateCurGrammarPoint(target);
  // Set after the load calls, which clear the flag, so it stays set once they are done.
  CancelNextNavigation = true;
}

}  // namespace pellacor
