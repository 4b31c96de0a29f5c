// The public operations of both main windows that belong to the catalogue, the grammar guide,
// the statistics and record maintenance: each forwards to the views that hold the rules.
#include "catalogue/product_forms.h"
#include "catalogue/view/catalogue_view.h"
#include "forms/practice_launch.h"
#include "grammar/guide_model.h"
#include "grammar/sibling_programs.h"
#include "grammar/view/grammar_tools.h"
#include "grammar/view/grammar_view.h"
#include "program/program_state.h"
#include "shell/messages.h"

namespace pellacor {

// ---- GrammarGuideForm

CatalogueView* GrammarGuideForm::catalogueView() {
  // Created on first use, so every forwarded operation works even before InitAllListBoxs has run.
  if (catalogueView_ == nullptr) {
    // The guide model is shared with the grammar view; whichever of the two accessors runs first
    // creates it, so either call order ends with one model.
    if (!guide_) guide_ = std::make_shared<GuideModel>();
    // Mode 5 has no library path; the catalogue works on the shared guide model instead.
    catalogueView_ = new CatalogueView(this, 5, guide_.get(), nullptr);
  }
  return catalogueView_;
}

GrammarView* GrammarGuideForm::grammarView() {
  if (grammarView_ == nullptr) {
    if (!guide_) guide_ = std::make_shared<GuideModel>();
    grammarView_ = new GrammarView(this, guide_.get());
  }
  return grammarView_;
}

// Both views exist before the guide loads. A guide that cannot be opened or is damaged only raises
// a warning, and the trees are still filled afterwards, followed by the marked folders.
void GrammarGuideForm::InitAllListBoxs() {
  selectFunction(QStringLiteral("rbDir"));
  GrammarView* grammar = grammarView();
  CatalogueView* catalogue = catalogueView();
  // The current grammar point is cleared before the reload.
  grammar->CurGrammarId.clear();
  const ProgramState& state = programState();
  switch (guide_->load(state.InstallDir, state.LearnerDir)) {
    case GuideLoad::CannotOpen: showMessage(kGuideOpenError, MessageKind::Warning, this); break;
    case GuideLoad::Damaged:
      // The damaged-guide warning names the guide file's full path under the install folder.
      showMessage(guideDamagedText(joinPath(state.InstallDir, guideFile())), MessageKind::Warning, this);
      break;
    case GuideLoad::Loaded: break;
  }
  grammar->fillTree();
  catalogue->fill();
  ShowMarkedDir();
}

GrammarTools* GrammarGuideForm::grammarTools() {
  if (grammarTools_ == nullptr) grammarTools_ = new GrammarTools(this, grammarView(), guide_.get());
  return grammarTools_;
}
void GrammarGuideForm::btMark_click() { grammarTools()->btMark_click(); }
int GrammarGuideForm::AppendBookMark(const QString& szMarkName, int nColor, int nId) {
  return grammarTools()->AppendBookMark(szMarkName, nColor, nId);
}
void GrammarGuideForm::ShowMarkedDir() { grammarTools()->ShowMarkedDir(); }
void GrammarGuideForm::btRemovePageMarks_click() { grammarTools()->btRemovePageMarks_click(); }
void GrammarGuideForm::RemovePageMark(const QString& sMarkNodeId) { grammarTools()->RemovePageMark(sMarkNodeId); }
void GrammarGuideForm::btRemoveBookmark_click() { grammarTools()->btRemoveBookmark_click(); }
void GrammarGuideForm::btSearchInGrammar_click() { grammarTools()->btSearchInGrammar_click(); }
void GrammarGuideForm::SearchInDir(const QString& szWord) { grammarTools()->SearchInDir(szWord); }
void GrammarGuideForm::SearchAll(const QString& szWord) { grammarTools()->SearchAll(szWord); }
void GrammarGuideForm::btSearchInPage_click() { grammarTools()->btSearchInPage_click(); }
void GrammarGuideForm::SearchWord(const QString&, const QString& szSearchword, bool bWholeWord) {
  grammarTools()->SearchWord(szSearchword, bWholeWord);
}
void GrammarGuideForm::btPanSearch_click() { grammarTools()->btPanSearch_click(); }
// Each of the three sibling searches passes its Sibling value, as an int, to the one shared search
// in the tools.
int GrammarGuideForm::SearchWordInRevArov() {
  return grammarTools()->searchWordIn(static_cast<int>(Sibling::Dictionary));
}
int GrammarGuideForm::SearchWordInSenthra() {
  return grammarTools()->searchWordIn(static_cast<int>(Sibling::Sentence));
}
int GrammarGuideForm::SearchWordInMarel() { return grammarTools()->searchWordIn(static_cast<int>(Sibling::Reading)); }

void GrammarGuideForm::AddNewBook(const QString& szType, const QString& szBookFile, int nNewQtNumAdded) {
  catalogueView()->addNewBook(szType, szBookFile, nNewQtNumAdded);
}
void GrammarGuideForm::RefreshUserbookInfo(const QString& sBookType, const QString& sBookFile) {
  catalogueView()->refreshUserbookInfo(sBookType, sBookFile);
}
void GrammarGuideForm::RefreshBookInfo(const QString& szType, const QString& szBookFile) {
  catalogueView()->refreshBookInfo(szType, szBookFile);
}
void GrammarGuideForm::DeleteBook(const QString& sDigestFile, const QString& sQtLibFile) {
  catalogueView()->deleteBook(sDigestFile, sQtLibFile);
}
void GrammarGuideForm::btDeleteBook_Click() { catalogueView()->deleteSelectedBook(); }
void GrammarGuideForm::btDeleteRecord_click() { catalogueView()->deleteRecords(); }
// The guide model resets the selected node's records itself. Only a failed write is reported; any
// other result passes silently.
void GrammarGuideForm::DeleteBookRecord() {
  if (guide_->resetRecords(catalogueView()->selectedNode()) == ResetResult::WriteFailed)
    showMessage(kProgressWriteFailed, MessageKind::Warning, this);
}
void GrammarGuideForm::ShowStatisticGraph(bool bShow) { catalogueView()->showStatisticGraph(bShow); }
void GrammarGuideForm::CountStatisticGraph() { catalogueView()->countStatisticGraph(); }
void GrammarGuideForm::ProblemStatistic() { catalogueView()->problemStatistic(); }

void GrammarGuideForm::SetCurGrammarContent(const QString& sGrammarId) {
  grammarView()->SetCurGrammarContent(sGrammarId);
}
bool GrammarGuideForm::LoadContentByGrammarId(const QString& sGrammarId) {
  return grammarView()->LoadContentByGrammarId(sGrammarId);
}
void GrammarGuideForm::LoadBlankGrammarDocument() { grammarView()->LoadBlankGrammarDocument(); }
// These three queries read the guide model directly, not through the grammar view.
QString GrammarGuideForm::GetContentTitleById(const QString& sGrammarId) { return guideModel().titleOf(sGrammarId); }
int GrammarGuideForm::GetQtNumByGrammarId(int nGrammarId) { return guideModel().questionCount(nGrammarId); }
int GrammarGuideForm::GetTypicalQtNum(const QString& sCurGrammarId) { return guideModel().typicalCount(sCurGrammarId); }
void GrammarGuideForm::IndicateCurGrammarPoint(const QString& sGrammarId) {
  grammarView()->IndicateCurGrammarPoint(sGrammarId);
}
void GrammarGuideForm::ShowGrammar(const QString& sGrammarId, bool bLoad) {
  grammarView()->ShowGrammar(sGrammarId, bLoad);
}
void GrammarGuideForm::ShowGrammarFunctions(bool bShow) { grammarView()->ShowGrammarFunctions(bShow); }
// Only switches the function to rbDir, which is also where InitAllListBoxs starts.
void GrammarGuideForm::ToGrammar() { selectFunction(QStringLiteral("rbDir")); }
void GrammarGuideForm::btToTree_click() { grammarView()->btToTree_click(); }
void GrammarGuideForm::btPrev_click() { grammarView()->btPrev_click(); }
void GrammarGuideForm::btNext_click() { grammarView()->btNext_click(); }
void GrammarGuideForm::tabDir_Click() { grammarView()->tabDir_Click(); }

// When currentView() is 1, the grammar view chooses the target and testMode is not passed on. In
// every other view, the catalogue selection decides.
bool GrammarGuideForm::practiceTarget(bool testMode, practice::LaunchTarget* target) {
  if (currentView() == 1) return grammarView()->practiceTarget(target);
  return catalogueView()->practiceTarget(testMode, target);
}

// Stops if a practice window is already open or the grammar view gives no typical target. The
// switch links appear only after a launch succeeds.
void GrammarGuideForm::btTypicalPractice_click() {
  practice::LaunchTarget target;
  if (practiceAlreadyOpen(this, target)) return;
  if (!grammarView()->typicalTarget(&target)) return;
  if (launchTypicalPractice(this, target)) showSwitchLinks(true);
}

// After the practice window unloads, the statistics graph is recounted only when it is showing.
void GrammarGuideForm::QtFormUnloaded() {
  MainForm::QtFormUnloaded();
  if (catalogueView()->statisticGraphShown()) CountStatisticGraph();
}

// Page events reach the grammar view only after the main view has been entered. Events before
// then, and any the grammar view does not handle, fall back to MainForm.
void GrammarGuideForm::EHtmlEventHandler() {
  if (!mainViewEntered() || !grammarView()->handlePageEvent(eventType_, eventId_, eventName_))
    MainForm::EHtmlEventHandler();
}

// ---- TolvexMainForm

CatalogueView* TolvexMainForm::catalogueView() {
  // Mode 6 gets no guide model; the view keeps a pointer to this window's CurQtLibFile and reads
  // the current library through it.
  if (catalogueView_ == nullptr) catalogueView_ = new CatalogueView(this, 6, nullptr, &CurQtLibFile);
  return catalogueView_;
}

// This product has only the catalogue tree to fill.
void TolvexMainForm::InitAllListBoxs() { catalogueView()->fill(); }
void TolvexMainForm::AddNewBook(const QString& szType, const QString& szBookFile, int nNewQtNumAdded) {
  catalogueView()->addNewBook(szType, szBookFile, nNewQtNumAdded);
}
void TolvexMainForm::RefreshUserbookInfo(const QString& sBookType, const QString& sBookFile) {
  catalogueView()->refreshUserbookInfo(sBookType, sBookFile);
}
void TolvexMainForm::DeleteBook(const QString& sDigestFile, const QString& sQtLibFile) {
  catalogueView()->deleteBook(sDigestFile, sQtLibFile);
}
void TolvexMainForm::btDeleteBook_Click() { catalogueView()->deleteSelectedBook(); }
bool TolvexMainForm::IsQtLibSelected() { return catalogueView()->isQtLibSelected(); }
void TolvexMainForm::btDeleteRecord_click() { catalogueView()->deleteRecords(); }
// Resets by file names rather than by node: the vocabulary model takes the digest file and the
// library file.
void TolvexMainForm::DeleteBookRecord(const QString& sDigestFile, const QString& sQtLibFile) {
  if (catalogueView()->vocabulary().resetRecords(sDigestFile, sQtLibFile) == ResetResult::WriteFailed)
    showMessage(kProgressWriteFailed, MessageKind::Warning, this);
}
bool TolvexMainForm::practiceTarget(bool testMode, practice::LaunchTarget* target) {
  return catalogueView()->practiceTarget(testMode, target);
}

void TolvexMainForm::QtFormUnloaded() {
  MainForm::QtFormUnloaded();
  // Called while this window is still hidden behind the practice window: ask the panel, not the screen.
  if (auto* status = findChild<QWidget*>(QStringLiteral("piQtLibStatus"));
      status != nullptr && status->isVisibleTo(this))
    WordsQtStatistic(CurQtLibFile);
}

// Takes whichever library the caller names; QtFormUnloaded passes CurQtLibFile.
void TolvexMainForm::WordsQtStatistic(const QString& qtlibFile) { catalogueView()->wordsQtStatistic(qtlibFile); }

}  // namespace pellacor
