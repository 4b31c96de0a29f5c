// What both main windows share: loading, the start page, entering the main view, the command
// dispatch by name, the two popup menus with their command ids, the small-screen layout and
// closing. GrammarGuideForm (mode 5) and TolvexMainForm (mode 6) add their own panels.
#pragma once

#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>
#include <QWheelEvent>
#include <QWidget>

#include "catalogue/main_commands.h"
#include "launch.h"
#include "shell/html_view.h"
#include "shell/skin.h"

namespace pellacor {

class MainForm : public QWidget {
  Q_OBJECT
 public:
  // The screen height the layout is chosen for; 0 = the real screen (tests set it).
  static void setScreenHeightForLayout(int height);

  void Form_Load();  // the loading steps; the start page loads from the first of them
  bool startPageShown() const { return startPageShown_; }
  // Which start page file is damaged when the built-in one is shown instead; empty otherwise.
  const QString& startPageProblem() const { return startPageProblem_; }
  bool mainViewEntered() const { return mainViewEntered_; }
  // The main view is in place and its first page shown: the learner can use it.
  bool mainViewReady() const { return mainViewReady_; }
  bool smallScreen() const { return smallScreen_; }
  HtmlView* contentView() const { return wbContent; }
  QMenu* wordMenu() { return &wordMenu_; }
  QMenu* treeMenu() { return &treeMenu_; }
  CInterface& buttons() { return buttons_; }
  CLinkGroup& links() { return links_; }

  // Operations called by name.
  Q_INVOKABLE virtual void EHtmlEventHandler();
  Q_INVOKABLE void LoadStartPage();
  Q_INVOKABLE void btClose_click();
  Q_INVOKABLE void btMinimize_click() { showMinimized(); }
  Q_INVOKABLE void btHelp_click();
  Q_INVOKABLE void btSwitch_click();
  Q_INVOKABLE void btSwitch2_click() { btSwitch_click(); }
  Q_INVOKABLE void lkbChangeDataDir_click();
  Q_INVOKABLE void lkbAccount_Click() {}
  Q_INVOKABLE void SetDestDir(const QString& sDestDir) { destDir_ = sDestDir; }
  Q_INVOKABLE void ChangeUser();
  // "添加题目": the import dialog, modal over this window (catalogue/import/).
  Q_INVOKABLE void btImportQt_Click();
  // The learner-management dialog and what it leads to (main_form_learners.cpp).
  Q_INVOKABLE void lkbManageUser_click();
  Q_INVOKABLE void RecordBackup();
  Q_INVOKABLE void RecordRestore();
  // The window procedure's command messages: calls the operation of the id; 0 for other ids.
  Q_INVOKABLE int WindowProc(int id);
  Q_INVOKABLE void popupTreeMenuAt(const QPoint& globalPos) { popupTreeMenu(globalPos, bookSelected_); }
  // A user book is (or is no longer) the selected catalogue node: its delete commands follow.
  virtual void setBookSelected(bool selected);

  // Practice launching (app/practice/forms/main_form_practice.cpp).
  Q_INVOKABLE void btChapterPractice_click() { ToPractice(false); }
  Q_INVOKABLE void btChapterTest_click() { ToPractice(true); }
  Q_INVOKABLE void btOverallTest_click();
  Q_INVOKABLE void ToPractice(bool bTestMode);
  Q_INVOKABLE void QtFormUnloaded();
  Q_INVOKABLE void IfShowDoneQts(bool bShow) { showDoneQts_ = bShow; }
  Q_INVOKABLE void ShowChoiceQtForm(bool bFlag);
  Q_INVOKABLE void ShowSwitch(bool bFlag) { showSwitchLinks(bFlag); }

  // Word tools (app/wordtools/main_form_wordtools.cpp).
  Q_INVOKABLE void btSearchInQt_click();

 signals:
  void startPageArrived();  // the start page's page has loaded with its text; its edits are sent
  void startPageLoaded();   // the start page is ready and the window painted
  void mainViewShown();

 protected:
  MainForm(int mode, const QString& formName, QWidget* parent);

  virtual void buildControls() = 0;
  // Enters the main view; calls markMainViewEntered() once it is ready.
  virtual void enterMainView() = 0;
  virtual void applySmallScreenLayout() = 0;  // ChangeTo600
  virtual QString helpFile() const = 0;

  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override { e->accept(); }
  void mouseMoveEvent(QMouseEvent* e) override;

  SkinImage* addButton(QWidget* parent, const QString& tag, const QString& caption, QRect place);
  SkinLink* addLink(QWidget* parent, const QString& tag, const QString& caption, QRect place);
  QLabel* addLabel(QWidget* parent, const QString& name, const QString& text, QRect place);
  QWidget* addPanel(const QString& name, const QString& caption, QRect place, QWidget* parent = nullptr);
  QTreeWidget* addTree(QWidget* parent, const QString& name, const QString& caption, QRect place);
  HtmlView* addHtmlView(const QString& name, const QString& caption, QRect place);
  // The window folder's picture with this name, matched without regard to case.
  QString skinPicture(const QString& name) const;
  void setPanelPicture(QWidget* panel, const QString& picture);
  // Moves a control up, or shrinks it, for the small screen.
  static void moveUp(QWidget* w, int dy);
  static void shrink(QWidget* w, int dy);
  // Scales the tops of a panel's controls when the panel loses height.
  static void shrinkPanelScaled(QWidget* panel, int dy);
  void popupTreeMenu(const QPoint& globalPos, bool bookSelected);
  StartPageBody readStartPage() const;  // the start page's text, or the built-in one
  void armStartPage();
  void finishStartPage();  // startPageLoaded() once the page is armed and the window painted
  void connectPageEvents(HtmlView* view);
  // Puts `view` (a page prepared while the start page showed) where wbContent is.
  void replaceContentView(HtmlView* view);
  void markMainViewEntered();  // the main view is ready: mainViewShown()
  // The catalogue's selected node as a launch target; false (after telling the learner) when none.
  virtual bool practiceTarget(bool testMode, practice::LaunchTarget* target);
  void showSwitchLinks(bool show);
  QWidget* practiceWindow() const;

  int mode_;
  QString formName_;
  CInterface buttons_;
  CLinkGroup links_;
  HtmlView* wbContent = nullptr;
  QWidget* panelArea_ = nullptr;  // the panel wbContent covers while the start page shows
  QMenu wordMenu_, treeMenu_;
  QString destDir_;
  QString eventType_, eventId_, eventName_, eventValue_;
  bool startPageShown_ = false;
  bool startPageArmed_ = false;
  bool painted_ = false;
  QString startPageProblem_;
  bool mainViewEntered_ = false;
  bool mainViewReady_ = false;
  bool smallScreen_ = false;
  bool bookSelected_ = false;  // a user book is selected in the catalogue
  bool showDoneQts_ = false;   // the selection dialog's "ckShowDoneQts" of the last launch
};

}  // namespace pellacor
