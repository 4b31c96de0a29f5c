// The two main windows: GrammarGuideForm (mode 5: grammar guide and question catalogue) and
// TolvexMainForm (mode 6: question catalogue). Their catalogue, grammar and practice
// operations come from their own modules and are reached by name.
#pragma once

#include <QLineEdit>
#include <QProgressBar>

#include <memory>

#include "catalogue/main_form.h"

namespace pellacor {

class CatalogueView;
class GrammarTools;
class GrammarView;
class GuideModel;

// Panels and controls both windows have in their catalogue panel.
struct CataloguePanel {
  QWidget* piChoiceQt = nullptr;
  QTreeWidget* treeQuestion = nullptr;
  QLabel* lbHint = nullptr;
  QWidget* piQuestion = nullptr;
  QVector<QWidget*> bottomControls;  // level rows and legend: they move up on a small screen
};

class GrammarGuideForm : public MainForm {
  Q_OBJECT
 public:
  explicit GrammarGuideForm(QWidget* parent = nullptr);
  int currentView() const { return currentView_; }  // 1 = grammar, 2 = catalogue, 0 = start page
  Q_INVOKABLE void DeleteMenu() { bookSelected_ = false; }
  void selectFunction(const QString& tag);

  // Catalogue, grammar guide, statistics and record maintenance: catalogue/view/form_operations.cpp.
  Q_INVOKABLE void InitAllListBoxs();
  Q_INVOKABLE void AddNewBook(const QString& szType, const QString& szBookFile, int nNewQtNumAdded);
  Q_INVOKABLE void RefreshUserbookInfo(const QString& sBookType, const QString& sBookFile);
  Q_INVOKABLE void RefreshBookInfo(const QString& szType, const QString& szBookFile);
  Q_INVOKABLE void DeleteBook(const QString& sDigestFile, const QString& sQtLibFile);
  Q_INVOKABLE void btDeleteBook_Click();
  Q_INVOKABLE void btDeleteRecord_click();
  Q_INVOKABLE void DeleteBookRecord();
  Q_INVOKABLE void ShowStatisticGraph(bool bShow);
  Q_INVOKABLE void CountStatisticGraph();
  Q_INVOKABLE void ProblemStatistic();
  Q_INVOKABLE void btManageUser_click() { ProblemStatistic(); }
  Q_INVOKABLE void SetCurGrammarContent(const QString& sGrammarId);
  Q_INVOKABLE bool LoadContentByGrammarId(const QString& sGrammarId);
  Q_INVOKABLE void LoadBlankGrammarDocument();
  Q_INVOKABLE QString GetContentTitleById(const QString& sGrammarId);
  Q_INVOKABLE int GetQtNumByGrammarId(int nGrammarId);
  Q_INVOKABLE int GetTypicalQtNum(const QString& sCurGrammarId);
  Q_INVOKABLE void IndicateCurGrammarPoint(const QString& sGrammarId);
  Q_INVOKABLE void ShowGrammar(const QString& sGrammarId, bool bLoad);
  Q_INVOKABLE void ShowGrammarFunctions(bool bShow);
  Q_INVOKABLE void ToGrammar();
  Q_INVOKABLE void btToTree_click();
  Q_INVOKABLE void btPrev_click();
  Q_INVOKABLE void btNext_click();
  Q_INVOKABLE void tabDir_Click();
  Q_INVOKABLE void btItemPractice_click() { ToPractice(false); }
  Q_INVOKABLE void btTypicalPractice_click();
  Q_INVOKABLE void QtFormUnloaded();
  void EHtmlEventHandler() override;
  GuideModel& guideModel() { return *guide_; }
  CatalogueView* catalogueView();
  GrammarView* grammarView();
  CRadioGroup& functionSelector() { return opFunction_; }
  CRadioGroup& searchMode() { return opSearchMode_; }

  // Marks, search and word look-ups of the grammar pane: grammar/view/grammar_tools.cpp.
  GrammarTools* grammarTools();
  Q_INVOKABLE void btMark_click();
  Q_INVOKABLE int AppendBookMark(const QString& szMarkName, int nColor, int nId);
  Q_INVOKABLE void ShowMarkedDir();
  Q_INVOKABLE void btRemovePageMarks_click();
  Q_INVOKABLE void RemovePageMark(const QString& sMarkNodeId);
  Q_INVOKABLE void btRemoveBookmark_click();
  Q_INVOKABLE void btSearchInGrammar_click();
  Q_INVOKABLE void SearchInDir(const QString& szWord);
  Q_INVOKABLE void SearchAll(const QString& szWord);
  Q_INVOKABLE void btSearchInPage_click();
  Q_INVOKABLE void SearchWord(const QString& szSearchMode, const QString& szSearchword, bool bWholeWord);
  Q_INVOKABLE void btPanSearch_click();
  Q_INVOKABLE int SearchWordInRevArov();
  Q_INVOKABLE int SearchWordInSenthra();
  Q_INVOKABLE int SearchWordInMarel();

 protected:
  void buildControls() override;
  void enterMainView() override;
  void applySmallScreenLayout() override;
  void setBookSelected(bool selected) override;
  QString helpFile() const override { return QStringLiteral("ovrelle.chm"); }
  bool practiceTarget(bool testMode, practice::LaunchTarget* target) override;

 private:
  void buildDeleteBookControls();
  CataloguePanel cat_;
  QWidget* piDir = nullptr;
  QWidget* piDirHead = nullptr;
  QWidget* piGrammarTitle = nullptr;
  QTreeWidget* treeArticle = nullptr;
  QLineEdit* teSearch = nullptr;
  HtmlView* wbSearch = nullptr;
  HtmlView* guidePage_ = nullptr;  // the guide's blank page, until the main view is entered
  QVector<QWidget*> dirBottom_;
  CRadioGroup opFunction_, opSearchMode_;
  int currentView_ = 0;
  std::shared_ptr<GuideModel> guide_;
  CatalogueView* catalogueView_ = nullptr;
  GrammarView* grammarView_ = nullptr;
  GrammarTools* grammarTools_ = nullptr;
};

class TolvexMainForm : public MainForm {
  Q_OBJECT
  // The practice window reads the selected library by name when it closes.
  Q_PROPERTY(QString CurQtLibFile MEMBER CurQtLibFile)
 public:
  explicit TolvexMainForm(QWidget* parent = nullptr);
  Q_INVOKABLE void ToSearchMode();  // app/wordtools/main_form_wordtools.cpp
  Q_INVOKABLE void btWordFreq_click();
  QString CurQtLibFile, CurIdxFile;

  // Catalogue, statistics and record maintenance: catalogue/view/form_operations.cpp.
  Q_INVOKABLE void InitAllListBoxs();
  Q_INVOKABLE void AddNewBook(const QString& szType, const QString& szBookFile, int nNewQtNumAdded);
  Q_INVOKABLE void RefreshUserbookInfo(const QString& sBookType, const QString& sBookFile);
  Q_INVOKABLE void DeleteBook(const QString& sDigestFile, const QString& sQtLibFile);
  Q_INVOKABLE void btDeleteBook_Click();
  Q_INVOKABLE bool IsQtLibSelected();
  Q_INVOKABLE void btDeleteRecord_click();
  Q_INVOKABLE void DeleteBookRecord(const QString& sDigestFile, const QString& sQtLibFile);
  Q_INVOKABLE void WordsQtStatistic(const QString& qtlibFile);
  Q_INVOKABLE void QtFormUnloaded();
  CatalogueView* catalogueView();

 protected:
  void buildControls() override;
  void enterMainView() override;
  void applySmallScreenLayout() override;
  QString helpFile() const override { return QStringLiteral("plovik9.chm::htmlsrc/ovrelle.htm"); }
  bool practiceTarget(bool testMode, practice::LaunchTarget* target) override;

 private:
  CataloguePanel cat_;
  CatalogueView* catalogueView_ = nullptr;
};

// Creates, loads and shows the main window of the mode (start-up's last step).
MainForm* showMainWindow(int mode);

}  // namespace pellacor
