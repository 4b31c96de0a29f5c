/*
 * Drives the grammar pane's marking and searching on top of GrammarView and the page script. Each
 * page action is a call into the pellacorGrammar script object, and its answer arrives in a
 * callback, so follow-up work such as keeping a mark, saving the marked body or blinking runs
 * there. Marks live in a MarkStore opened on the learner folder. The marked tree mirrors that
 * store through node keys built from a point id and a mark number. Search fills the result tree,
 * and lastSearchKind_ tells the result click whether its keys are article-tree keys or content-hit
 * keys.
 */
#include "grammar/view/grammar_tools.h"

#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabBar>
#include <QTreeWidget>

#include "catalogue/product_forms.h"
#include "catalogue/view/tree_mirror.h"
#include "grammar/grammar_search.h"
#include "grammar/guide_model.h"
#include "grammar/page_marks.h"
#include "grammar/view/grammar_dialogs.h"
#include "grammar/view/grammar_view.h"
#include "grammar/view/word_lookup.h"
#include "program/program_state.h"
#include "shell/html_view.h"
#include "shell/messages.h"

namespace pellacor {
namespace {

// Object names shared with GrammarView::ensureTree and tabDir_Click, which create and show trees
// only by these exact names.
const QString kMarkedTree = QStringLiteral("treeMarkedDir");
const QString kResultTree = QStringLiteral("TreeSearchResult");
const QString kNoMarkSelected = QStringLiteral("您还没有选要删除的标记");

// Adds a top-level item whose key, stored under kItemKeyRole, is what every click handler later
// parses back.
QTreeWidgetItem* addNode(QTreeWidget* tree, const QString& key, const QString& text, int image) {
  auto* item = new QTreeWidgetItem(tree, {text});
  item->setData(0, kItemKeyRole, key);
  item->setIcon(0, treeImage(image));
  return item;
}

// Opened afresh on each call, so it always follows the learner folder that programState holds at
// that moment.
MarkStore marks() { return MarkStore(programState().LearnerDir); }

}  // namespace

// ensureTree creates the trees when the form has none, so their clicks are connected here once.
// Each 200 ms timer tick is one half-cycle of the mark blink.
GrammarTools::GrammarTools(GrammarGuideForm* form, GrammarView* grammar, GuideModel* model)
    : QObject(form), form_(form), grammar_(grammar), model_(model), view_(form->contentView()) {
  teSearch_ = form->findChild<QLineEdit*>(QStringLiteral("teSearch"));
  if (teSearch_ != nullptr) connect(teSearch_, &QLineEdit::returnPressed, this, &GrammarTools::btSearchInGrammar_click);
  timerMark_ = new QTimer(this);
  timerMark_->setObjectName(QStringLiteral("timerMark"));
  timerMark_->setInterval(200);
  connect(timerMark_, &QTimer::timeout, this, &GrammarTools::blinkStep);
  if (QTreeWidget* t = markedTree()) {
    connect(t, &QTreeWidget::itemClicked, this, &GrammarTools::treeMarkedDir_NodeClick);
    connect(t, &QTreeWidget::itemActivated, this, &GrammarTools::treeMarkedDir_NodeClick);
  }
  if (QTreeWidget* t = resultTree()) {
    connect(t, &QTreeWidget::itemClicked, this, &GrammarTools::TreeSearchResult_NodeClick);
    connect(t, &QTreeWidget::itemActivated, this, &GrammarTools::TreeSearchResult_NodeClick);
  }
}

QTreeWidget* GrammarTools::markedTree() const { return grammar_->ensureTree(kMarkedTree); }
QTreeWidget* GrammarTools::resultTree() const { return grammar_->ensureTree(kResultTree); }

// Calls pellacorGrammar.<function>(args) in the content view. The page's return value reaches
// done, so anything that depends on it must live in the callback.
void GrammarTools::page(const QString& function, const QVariantList& args, std::function<void(const QVariant&)> done) {
  view_->runScript(HtmlView::scriptCall(QStringLiteral("pellacorGrammar"), function, args), std::move(done));
}

// setCurrentIndex changes nothing when the tab is already current, so the explicit tabDir_Click
// still refreshes tree visibility and the remove link.
void GrammarTools::selectTab(const QString& key) {
  if (auto* tabs = form_->findChild<QTabBar*>(QStringLiteral("tabDir"))) {
    for (int i = 0; i < tabs->count(); ++i)
      if (tabs->tabData(i).toString() == key) tabs->setCurrentIndex(i);
  }
  grammar_->tabDir_Click();
}

QString GrammarTools::searchText() const { return teSearch_ != nullptr ? teSearch_->text() : QString(); }

// Empty when the model has no document path for the id; saveBody takes that as nothing to save.
QString GrammarTools::documentFileName(const QString& grammarId) const {
  auto path = model_->documentPath(grammarId);
  return path ? GuideModel::documentFileName(*path) : QString();
}

// ---- marks

void GrammarTools::btMark_click() {
  // A selection of only whitespace counts as none. The dialog opens only when InitMarkStatus
  // accepts the current caption and point.
  page(QStringLiteral("selectionText"), {}, [this](const QVariant& selected) {
    if (selected.toString().trimmed().isEmpty()) {
      showMessage(QStringLiteral("在做标记之前您必须先选中一部分文字"), MessageKind::Information, form_);
      return;
    }
    AddBookmarkForm dialog(form_);
    dialog.SetCallingForm(form_);
    if (dialog.InitMarkStatus(grammar_->CurContentCaption, grammar_->CurGrammarId, programState().LearnerDir))
      dialog.exec();
  });
}

// Returns 1 at once, before the page answers, so the value does not say whether the mark was kept.
// The id is captured now so later navigation cannot move the mark. The colour is clamped: a
// negative value becomes 0, and one past the last becomes kMarkColourCount - 1.
int GrammarTools::AppendBookMark(const QString& szMarkName, int nColor, int nId) {
  const QString id = grammar_->CurGrammarId;
  const PageMark mark{szMarkName, nId, qBound(0, nColor, kMarkColourCount - 1)};
  // The page first: the mark is kept only when the selection became coloured text.
  page(QStringLiteral("markSelection"), {markAnchorName(nId), markColour(mark.colour)},
       [this, id, mark](const QVariant& result) {
         // The page answers a map. Its pieces entry counts the stretches coloured, and its body
         // entry holds the page HTML after colouring.
         const QVariantMap marked = result.toMap();
         if (marked.value(QStringLiteral("pieces")).toInt() <= 0) {
           showMessage(QStringLiteral("在做标记之前您必须先选中一部分文字"), MessageKind::Information, form_);
           return;
         }
         // When the store cannot write, the colouring is undone in the page so the page and the
         // store stay in agreement.
         if (!marks().append(id, mark)) {
           page(QStringLiteral("unmark"), {markAnchorName(mark.number)});
           showMessage(kMarkFileWriteError, MessageKind::Warning, form_);
           return;
         }
         // The tree node is added only after the store has accepted the mark; the coloured body is
         // then kept as the marked copy.
         if (QTreeWidget* t = markedTree()) addNode(t, markNodeKey(id, mark), mark.name, kBookImage);
         saveBody(id, marked.value(QStringLiteral("body")).toString());
       });
  return 1;
}

void GrammarTools::saveBody(const QString& grammarId, const QString& bodyHtml) {
  const QString file = documentFileName(grammarId);
  // A later removal may have taken the point's last mark meanwhile: then no copy is kept.
  auto left = marks().read(grammarId);
  // A read that yields no list still saves. Only a missing document file, or a list that exists
  // but is empty, stops the save.
  if (file.isEmpty() || (left && left->empty())) return;
  if (!marks().saveMarkedCopy(file, bodyHtml)) showMessage(kMarkFileWriteError, MessageKind::Warning, form_);
}

// Discards the old nodes and rebuilds the tree with one node per stored mark.
void GrammarTools::ShowMarkedDir() {
  QTreeWidget* t = markedTree();
  if (t == nullptr) return;
  t->clear();
  for (const MarkStore::Listed& m : marks().listAll())
    addNode(t, markNodeKey(m.grammarId, m.mark), m.mark.name, kBookImage);
  grammar_->tabDir_Click();  // the remove link shows only on the marks' tab with marks
}

// Keys that do not parse as mark keys are ignored. The previous mark's underline and blink stop
// before the move. If the point cannot load, CurMarkId keeps its old value.
void GrammarTools::treeMarkedDir_NodeClick(QTreeWidgetItem* item) {
  QString id;
  int number = 0;
  if (item == nullptr || !parseMarkNodeKey(item->data(0, kItemKeyRole).toString(), &id, &number)) return;
  if (!CurMarkId.isEmpty()) page(QStringLiteral("underline"), {CurMarkId, false});
  timerMark_->stop();
  grammar_->SetCurGrammarContent(id);
  grammar_->navKind = GrammarView::kNewPoint;
  if (!grammar_->LoadContentByGrammarId(id)) return;
  grammar_->IndicateCurGrammarPoint(id);
  grammar_->ShowGrammarFunctions(true);
  CurMarkId = markAnchorName(number);
  // The key is kept instead of the item, because the node is looked up again when the page
  // answers.
  const QString key = item->data(0, kItemKeyRole).toString();
  page(QStringLiteral("showMark"), {CurMarkId}, [this, key](const QVariant& found) {
    // The count restarts at 0 and the first step runs at once, so the underline shows without
    // waiting for a tick.
    if (found.toBool()) {
      blinkCount_ = 0;
      blinkStep();
      timerMark_->start();
      return;
    }
    // A missing anchor lets the learner drop the stale mark through the normal removal path, which
    // needs the node to be current.
    if (showMessage(QStringLiteral("该标记已经不存在。可能是因为做其他标记的时候将其覆盖了。删除此标记吗？"),
                    MessageKind::Question, form_)) {
      if (QTreeWidgetItem* node = itemOfKey(markedTree(), key)) {
        markedTree()->setCurrentItem(node);
        btRemoveBookmark_click();
      }
    }
  });
}

// Odd counts underline and even counts clear. Steps 1 to 6 give on, off, on, off, on, off, and the
// timer stops at step 6, so the mark ends without an underline.
void GrammarTools::blinkStep() {
  ++blinkCount_;
  if (blinkCount_ > 5) timerMark_->stop();
  page(QStringLiteral("underline"), {CurMarkId, blinkCount_ % 2 == 1});
}

// Collects only the nodes of marks on the current point; with no current point, nothing matches.
void GrammarTools::btRemovePageMarks_click() {
  QTreeWidget* t = markedTree();
  QStringList keys, texts;
  for (int i = 0; t != nullptr && i < t->topLevelItemCount(); ++i) {
    const QString key = t->topLevelItem(i)->data(0, kItemKeyRole).toString();
    QString id;
    int number = 0;
    if (!grammar_->CurGrammarId.isEmpty() && parseMarkNodeKey(key, &id, &number) && id == grammar_->CurGrammarId) {
      keys << key;
      texts << t->topLevelItem(i)->text(0);
    }
  }
  if (keys.isEmpty()) {
    showMessage(QStringLiteral("当前知识点中没有标记可删除"), MessageKind::Information, form_);
    return;
  }
  // A single mark is removed without the dialog. With several, the dialog lists them and calls
  // RemovePageMark back.
  if (keys.size() == 1) {
    RemovePageMark(keys.front());
    return;
  }
  RemoveBookmarkForm dialog(form_);
  dialog.SetCallingForm(form_);
  for (int i = 0; i < keys.size(); ++i) dialog.addMark(keys[i], texts[i]);
  dialog.exec();
}

// btRemoveBookmark_click removes whatever node is current, so the node is made current first; an
// unknown key does nothing.
void GrammarTools::RemovePageMark(const QString& sMarkNodeId) {
  QTreeWidgetItem* node = itemOfKey(markedTree(), sMarkNodeId);
  if (node == nullptr) return;
  markedTree()->setCurrentItem(node);
  btRemoveBookmark_click();
}

// Without a current node that carries a mark key, the learner is told that no mark is chosen.
void GrammarTools::btRemoveBookmark_click() {
  QTreeWidget* t = markedTree();
  QTreeWidgetItem* item = t != nullptr ? t->currentItem() : nullptr;
  QString id;
  int number = 0;
  if (item == nullptr || !parseMarkNodeKey(item->data(0, kItemKeyRole).toString(), &id, &number)) {
    showMessage(kNoMarkSelected, MessageKind::Information, form_);
    return;
  }
  // The mark's own document is shown first, so the page edited and saved is the mark's.
  bool shown = id == grammar_->CurGrammarId;
  if (!shown) {
    grammar_->navKind = GrammarView::kNewPoint;
    shown = grammar_->LoadContentByGrammarId(id);
    if (shown) {
      grammar_->IndicateCurGrammarPoint(id);
      grammar_->ShowGrammarFunctions(true);
    }
  }
  // remove answers how many marks the point has left. A negative answer is reported as a write
  // failure only when the mark file exists.
  MarkStore store = marks();
  int left = store.remove(id, number);
  if (left < 0 && QFileInfo::exists(store.markFilePath(id)))
    showMessage(kMarkFileWriteError, MessageKind::Warning, form_);
  if (shown) {
    // The unmarked body arrives later. saveBody then rereads the store, so after the last mark no
    // copy is written back over the deletion below.
    page(QStringLiteral("unmark"), {markAnchorName(number)}, [this, id](const QVariant& body) {
      if (body.isValid()) saveBody(id, body.toString());
    });
    if (left == 0) {
      // No mark left: the learner's copy goes and the shipped document is shown as it is.
      store.deleteMarkedCopy(documentFileName(id));
      if (auto path = model_->documentPath(id)) grammar_->LoadContent(*path);
    }
  } else if (left == 0) {
    store.deleteMarkedCopy(documentFileName(id));
  }
  // Stops the blink when the removed mark is the one being shown, so the timer never underlines a
  // removed anchor.
  if (CurMarkId == markAnchorName(number)) {
    timerMark_->stop();
    CurMarkId.clear();
  }
  // Clears the page selection, then deletes the node, which takes it out of the tree.
  page(QStringLiteral("clearSelection"), {});
  delete item;
  grammar_->tabDir_Click();  // the remove link shows only while there are marks
}

// ---- search

void GrammarTools::btSearchInGrammar_click() {
  // The rbDir mode runs a title search with the raw text; otherwise a content search runs with the
  // trimmed text. lastSearchKind_ is set first because the result clicks read it.
  const QString text = searchText();
  if (text.trimmed().isEmpty()) {
    showMessage(QStringLiteral("您还没有输入要查找的关键字"), MessageKind::Information, form_);
    return;
  }
  if (form_->searchMode().IsSelected(QStringLiteral("rbDir"))) {
    lastSearchKind_ = 1;
    SearchInDir(text);
  } else {
    lastSearchKind_ = 0;
    SearchAll(text.trimmed());
  }
  if (resultTree()->topLevelItemCount() > 0)
    selectTab(QStringLiteral("DirSearchResult"));
  else
    showMessage(QStringLiteral("没有找到您所要的结果"), MessageKind::Information, form_);
}

// Result keys are the article tree's own keys, so a click can find the matching article node.
// kOpenFolder is stored as the expanded image.
void GrammarTools::SearchInDir(const QString& szWord) {
  QTreeWidget* t = resultTree();
  t->clear();
  for (int node : searchTitles(model_->article, szWord)) {
    QTreeWidgetItem* item = addNode(t, model_->article.node(node).key, model_->article.node(node).text, kClosedFolder);
    item->setData(0, kItemExpandedImageRole, kOpenFolder);
  }
}

void GrammarTools::SearchAll(const QString& szWord) {
  QTreeWidget* t = resultTree();
  t->clear();
  // The wait cursor covers the whole search over the installed documents and the learner's
  // documents, before any node is added.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const auto hits = searchContent(guideDocuments(model_->installDir(), model_->learnerDir()), szWord);
  QApplication::restoreOverrideCursor();
  // Each caption joins the point's title with the occurrence index k that the hit's key also
  // carries.
  for (const ContentHit& hit : hits)
    addNode(t, hit.key(), contentHitCaption(model_->titleOf(hit.grammarId), hit.k), kOpenFolder);
  if (hits.empty()) {
    showMessage(QStringLiteral("没有找到您需要的内容"), MessageKind::Information, form_);
    return;
  }
  // With hits, the results tab shows and the first hit opens at once.
  selectTab(QStringLiteral("DirSearchResult"));
  t->setCurrentItem(t->topLevelItem(0));
  TreeSearchResult_NodeClick(t->topLevelItem(0));
}

void GrammarTools::TreeSearchResult_NodeClick(QTreeWidgetItem* item) {
  if (item == nullptr) return;
  const QString key = item->data(0, kItemKeyRole).toString();
  // After a title search, the key belongs to the article tree, and the click goes through
  // GrammarView::nodeClick as if it were made there.
  if (lastSearchKind_ == 1) {
    QTreeWidget* articles = form_->findChild<QTreeWidget*>(QStringLiteral("treeArticle"));
    if (QTreeWidgetItem* node = itemOfKey(articles, key)) {
      articles->setCurrentItem(node);
      grammar_->nodeClick(node);
    }
    return;
  }
  QString id;
  int k = 0;
  // A content-hit key carries the point id and the occurrence index k; any other key is ignored.
  if (!parseContentHitKey(key, &id, &k)) return;
  // The point is indicated before the load, so the caption and the practice links change even when
  // the document fails to load.
  grammar_->IndicateCurGrammarPoint(id);
  grammar_->navKind = GrammarView::kNewPoint;
  if (!grammar_->LoadContentByGrammarId(id)) return;
  grammar_->SetCurGrammarContent(id);
  grammar_->ShowGrammarFunctions(true);
  // Uses the search box's current trimmed text, so editing the box after a search changes what
  // gets selected.
  page(QStringLiteral("selectOccurrence"), {searchText().trimmed(), k});
  view_->setFocus();  // the found text shows as the selection
}

void GrammarTools::btSearchInPage_click() {
  // Resets the page's find state before and after the modal dialog, so each session starts fresh
  // and leaves no state behind.
  page(QStringLiteral("resetFind"), {});
  SearchForm dialog(form_);
  dialog.SetCallingForm(form_);
  dialog.hideModes();
  dialog.move(form_->pos());
  dialog.exec();
  page(QStringLiteral("resetFind"), {});
}

void GrammarTools::SearchWord(const QString& szSearchword, bool bWholeWord) {
  // The not-found notice is parented on the active modal widget when there is one, so it shows
  // above that widget.
  page(QStringLiteral("findNext"), {szSearchword, bWholeWord}, [this](const QVariant& found) {
    if (!found.toBool()) {
      QWidget* parent = QApplication::activeModalWidget();
      showMessage(QStringLiteral("您要查的文字文章里没有。"), MessageKind::Information,
                  parent != nullptr ? parent : form_);
    }
  });
}

// ---- word look-ups

void GrammarTools::btPanSearch_click() {
  // The word menu pops up at the mouse only when the search box holds something other than
  // whitespace.
  if (searchText().trimmed().isEmpty()) {
    showMessage(QStringLiteral("没有要查的单词"), MessageKind::Information, form_);
    return;
  }
  form_->wordMenu()->popup(QCursor::pos());
}

// Only a Reading look-up reports whether it started, as 1 or 0. Every other sibling answers 1,
// whatever lookUpInSibling returned.
int GrammarTools::searchWordIn(int sibling) {
  auto which = static_cast<Sibling>(sibling);
  bool started = lookUpInSibling(which, searchText().trimmed(), form_);
  return which == Sibling::Reading ? (started ? 1 : 0) : 1;
}

}  // namespace pellacor
