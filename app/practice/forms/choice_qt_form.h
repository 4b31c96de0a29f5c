// The practice window: shows the page of questions and forwards the learner's actions to the
// practice session. Public operations are called by name by the windows around it.
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

#include "corvalis_engine.h"
#include "practice_session.h"
#include "settings_store.h"
#include "shell/html_view.h"
#include "shell/menu_form.h"
#include "shell/skin.h"

class QLabel;

namespace pellacor {

class PracticePage;

// The program's settings ("user" section) seen by the practice rules.
class UserSettings : public practice::SettingsStore {
 public:
  QString read(const QString& key, const QString& def) const override;
  void save(const QString& key, const QString& value) override;
};

class ChoiceQtForm : public QWidget {
  Q_OBJECT
 public:
  explicit ChoiceQtForm(QWidget* parent = nullptr);
  ~ChoiceQtForm() override;

  practice::PracticeSession& session() { return session_; }
  HtmlView* quizView() const { return wbQuiz; }
  CLinkGroup& links() { return links_; }
  CCheckboxGroup& checkboxes() { return checks_; }
  QLabel* timeLabel() const { return lbTime; }
  QLabel* infoLabel() const { return lbInfo; }
  void setContentCaption(const QString& text);

  // Operations called by name.
  Q_INVOKABLE void SetCallingForm(QObject* xform) { calling_ = xform; }
  Q_INVOKABLE void SetShowDoneQts(bool flag) { session_.bShowDoneQts = flag; }
  Q_INVOKABLE void SetCanResize(bool flag) { canResize_ = flag; }
  Q_INVOKABLE int LoadChoiceQuiz(const QString& szUserQtLib, const QString& szQtLibFile, const QString& szIdxFile,
                                 int nGrammarIdNum, const QList<int>& anGrammarIds, int nMinQtClass, int nMaxQtClass,
                                 int nUserDoneRange, int nEnoughQtNum, bool bRandom);
  Q_INVOKABLE void LoadChoiceQuizPreselected(const QString& szQtLibFile, int selectedQtNum_,
                                             const QList<int>& preSelectedQtNo, bool bRandom);
  Q_INVOKABLE void ToTest();
  Q_INVOKABLE void ShowDegree(bool bShow);
  Q_INVOKABLE int SelectQtByDegree(int nCurMinUserDegree_, int nCurMaxUserDegree_);
  Q_INVOKABLE void QtSelected();
  Q_INVOKABLE int RemoveQtByDegree(int nMinDegree, int nMaxDegree);
  Q_INVOKABLE int RemoveQtByStatus(int nDeleteMode);
  Q_INVOKABLE void batSetDegree(int ndegree, int nOtherDegree);
  Q_INVOKABLE void SetDegreeByMenu(int dgr);
  Q_INVOKABLE void ModifyComment(int nQtNoInFile, const QString& szComment);
  Q_INVOKABLE int ModifyCurQt(int nQtNoInFile, int nQtNoInPage, int nAnswer, const QString& szQt,
                              const QString& szChoices, const QString& szComment);
  Q_INVOKABLE int DigestQt(int nQtNoInFile, const QString& szDestQtFile, bool bKeepDegree);
  Q_INVOKABLE int BatDigestWrong();
  Q_INVOKABLE void ExportQt(bool bAnswerBelow, bool bKeepComment, bool bKeepSource, int startNo,
                            const QString& sExportQtStyle);
  Q_INVOKABLE void ToZoom(int idx);
  Q_INVOKABLE void EHtmlEventHandler();
  Q_INVOKABLE void RefreshInfo();
  Q_INVOKABLE void ShowQtAnswer(int nQtNoInPage);
  Q_INVOKABLE void ShowQtComment(int nQtNoInPage);
  Q_INVOKABLE void ShowAllComments();

  // Links and buttons, reached by their tags.
  Q_INVOKABLE void lbSubmit_Click();
  Q_INVOKABLE void lbRedo_Click();
  Q_INVOKABLE void lbExportQt_click();
  Q_INVOKABLE void lbDict_click();
  Q_INVOKABLE void lbSelect_Click();
  Q_INVOKABLE void lbRandomize_Click();
  Q_INVOKABLE void lbSetDegree_Click();
  Q_INVOKABLE void lbToGrammar_Click();
  Q_INVOKABLE void lbRestore_click();
  Q_INVOKABLE void lbOnlyWrong_click();
  Q_INVOKABLE void lbOnlyDone_click();
  Q_INVOKABLE void lbBatDigest_click();
  Q_INVOKABLE void lbSearch_click();
  Q_INVOKABLE void lbZoom_click();
  Q_INVOKABLE void lbPrintProblem_Click();
  Q_INVOKABLE void lbPrintAnswer_Click();
  Q_INVOKABLE void btWinHelp_click();
  Q_INVOKABLE void btWinMin_click() { showMinimized(); }
  Q_INVOKABLE void btWinMax_click();
  Q_INVOKABLE void btWinNormal_click();
  Q_INVOKABLE void btWinClose_click() { close(); }

  // Answers a question by keyboard with choice 1..5: the question whose choice has the focus,
  // else the first unanswered one in view, else the one nearest the middle of the view.
  void answerInView(int choice);
  // Where the last print went: the PDF file when no printer was there, else empty.
  QString lastPrintFile() const { return lastPrintFile_; }
  // The page of questions is loaded, filled and armed.
  bool pageReady() const { return pageReady_; }

 signals:
  void pageShown();
  void printDone();

 protected:
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildControls();
  void buildCaption();
  void buildWindowButtons();
  int buildLinkBar();  // the x where the bar ends
  void buildCheckboxes(int x);
  void buildViews();
  void initSkins();
  void initCountdown();
  void initKeyboard();
  void hideCheckbox(const QString& tag);
  void setTimeText(const QString& text);
  // Asks the session; a refusal's message goes to the learner.
  bool allowed(practice::Request request);

  int LoadQuizHtml();
  void applyLinkStates();
  void removePositions(const std::vector<int>& positions);
  bool checked(const QString& tag) const { return checks_.IsSelected(tag); }
  void toggleCheckbox(const QString& tag);
  void toggleDeleted(int n);
  void openQuestionEditor(int n, int k);
  void openNoteEditor(int n);
  void sendSentence(int n, int k, int c);
  void toGrammarPoint(const QString& grammarId);
  void openDigest(int n);
  void notifyBook(const practice::BookEvent& e);
  void closeOnce();
  void printView(HtmlView* view);

  practice::CorvalisEngine engine_;
  practice::PracticeSession session_;
  UserSettings settings_;
  QPointer<QObject> calling_;
  HtmlView* wbQuiz = nullptr;
  HtmlView* webAnswer = nullptr;
  std::unique_ptr<PracticePage> page_;  // the edits of wbQuiz
  QLabel *lbInfo = nullptr, *lbTime = nullptr, *lbTitle = nullptr, *lbContent = nullptr;
  QTimer timerSubmit;
  CInterface buttons_;
  CLinkGroup links_;
  CCheckboxGroup checks_;
  MenuForm* menuForm_ = nullptr;
  int zoomScale_ = 0;
  int degreeMenuN_ = -1, degreeMenuK_ = -1;
  bool canResize_ = true;
  bool unloaded_ = false;
  bool pageReady_ = false;
  QString eventType_, eventId_, eventName_, eventValue_;
  QString lastPrintFile_;
};

}  // namespace pellacor
