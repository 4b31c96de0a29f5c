/*
 * Runs the choice-question practice window. It builds skinned controls, shows the questions in a
 * web view wrapped by PracticePage, and leaves every rule to PracticeSession (session_):
 * permissions, link states, scoring, filters and files. Page events arrive through htmlEvent, are
 * parsed by parsePageEvent and are dispatched to session calls, which the window turns into page
 * updates, messages and dialogs. The calling window is reached only through methods and properties
 * invoked by name. Closing runs once through closeOnce, whether it comes from the close event, the
 * destructor or the application quitting.
 */
#include "forms/choice_qt_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QShortcut>
#include <QUrl>
#include <algorithm>

#include "books.h"
#include "forms/board_form.h"
#include "forms/degree_form.h"
#include "forms/digest_qt_form.h"
#include "forms/edit_comment_form.h"
#include "forms/export_qt_form.h"
#include "forms/find_text_dialog.h"
#include "forms/modify_qt_form.h"
#include "forms/practice_launch.h"
#include "forms/practice_page.h"
#include "forms/preset_degree_form.h"
#include "forms/qt_filter_form.h"
#include "grammar/view/word_lookup.h"
#include "page_events.h"
#include "program/program_state.h"
#include "program/settings.h"
#include "selection.h"
#include "shell/messages.h"
#include "shell/page_policy.h"

// The page script lives in a static library, whose unreferenced objects the linker drops:
// registering it by name keeps it in.
static void initPracticeResources() { Q_INIT_RESOURCE(practice); }

namespace pellacor {

using namespace practice;

// The session reads and writes the learner's settings through these two adapters.
QString UserSettings::read(const QString& key, const QString& def) const { return ReadUserSetting(key, def); }
void UserSettings::save(const QString& key, const QString& value) { SaveUserSetting(key, value); }

namespace {

SessionContext sessionContext() {
  const ProgramState& s = programState();
  SessionContext c;
  c.productMode = s.ProductMode;
  c.installDir = s.InstallDir;
  c.tempDir = tempFolder(s);
  c.learnerDir = s.LearnerDir;
  // An empty CommentFileName leaves the context's own default in place.
  if (!s.CommentFileName.isEmpty()) c.commentFileName = s.CommentFileName;
  return c;
}

struct LinkSpec {
  const char* tag;
  const char* caption;
};
// The visible link bar, in its order, then the links the learner cannot reach.
const LinkSpec kBarLinks[] = {{"sub-lbSubmit", "交卷"},        {"sub-lbSelect", "筛选题目"},
                              {"sub-lbBatDigest", "批量摘录"}, {"sub-lbExportQt", "导出题目"},
                              {"sub-lbSetDegree", "设标记值"}, {"sub-lbRestore", "删除记录"},
                              {"sub-lbDict", "词典"},          {"sub-lbSearch", "查找"},
                              {"sub-lbZoom", "显示放大"},      {"sub-lbToGrammar", "转至语法"}};
// These links are created but never shown. Methods look them up by tag and change their enabled
// state as the session decides.
const LinkSpec kHiddenLinks[] = {{"sub-lbRedo", "重做错题"},
                                 {"sub-lbOnlyWrong", "筛选错题"},
                                 {"sub-lbOnlyDone", "去掉未做题"},
                                 {"sub-lbRandomize", "打乱次序"}};

// Any origin other than the command line or word frequencies counts as a start from a window.
StartedFrom startedFrom(int launchOrigin) {
  if (launchOrigin == kFromCommandLine) return StartedFrom::CommandLine;
  if (launchOrigin == kFromWordFreq) return StartedFrom::WordFrequencies;
  return StartedFrom::Window;
}

}  // namespace

// session_ receives engine_, so engine_ must be declared before session_: members are initialised
// in declaration order.
ChoiceQtForm::ChoiceQtForm(QWidget* parent) : QWidget(parent), session_(engine_, sessionContext()) {
  initPracticeResources();
  setObjectName(QStringLiteral("ChoiceQtForm"));
  // Closing deletes the window. The destructor then calls closeOnce again, which returns at once.
  setAttribute(Qt::WA_DeleteOnClose);
  buildControls();
  SetupWindow(this, false);
  // Set while the window lives and cleared in closeOnce.
  programState().PracticeOpen = true;
  // Quitting the program with the window open still writes what the learner did.
  connect(qApp, &QCoreApplication::aboutToQuit, this, &ChoiceQtForm::closeOnce);
}

ChoiceQtForm::~ChoiceQtForm() { closeOnce(); }

// ---- Controls

void ChoiceQtForm::buildControls() {
  resize(1024, 750);
  // Screens with less than 700 pixels of available height get a 600-pixel-high window.
  if (QScreen* screen = QApplication::primaryScreen(); screen && screen->availableGeometry().height() < 700)
    resize(1024, 600);
  setSkinBackground(this, joinPath(programState().SkinDir, QStringLiteral("PlayLessonForm")));
  buildCaption();
  buildWindowButtons();
  // The link bar returns the x just past its last visible link, and the check boxes start there.
  buildCheckboxes(buildLinkBar());
  buildViews();
  initSkins();
  initCountdown();
  initKeyboard();
  menuForm_ = new MenuForm(this);
  menuForm_->SetCallingForm(this);
}

void ChoiceQtForm::buildCaption() {
  const int mode = programState().ProductMode;
  lbTitle = new QLabel(mode == 6 ? QStringLiteral("Tessaly") : productTitle(mode), this);
  lbTitle->setObjectName(QStringLiteral("lbTitle"));
  lbTitle->setStyleSheet(QStringLiteral("color:white; font-weight:bold; font-size:15px;"));
  lbTitle->setGeometry(12, 4, 160, 26);
  lbContent = new QLabel(this);
  lbContent->setObjectName(QStringLiteral("lbContent"));
  lbContent->setStyleSheet(QStringLiteral("color:white; font-size:14px;"));
  lbContent->setGeometry(180, 4, 560, 26);
}

void ChoiceQtForm::buildWindowButtons() {
  const char* winButtons[][2] = {{"btWinHelp", "帮助"},
                                 {"btWinMin", "最小化"},
                                 {"btWinMax", "最大化"},
                                 {"btWinNormal", "还原"},
                                 {"btWinClose", "关闭"}};
  for (auto& b : winButtons) {
    auto* img = new SkinImage(this, QStringLiteral("btFunction"), QString::fromLatin1(b[0]), QString::fromUtf8(b[1]));
    img->resize(40, 24);
    img->setFocusPolicy(Qt::NoFocus);  // a title bar is not in the key chain
  }
}

// Visible links are 72 px apart from x = 12. With all ten showing, x ends at 732; in mode 6 the
// grammar link is hidden and takes no slot, so x ends at 660.
int ChoiceQtForm::buildLinkBar() {
  int x = 12;
  for (const LinkSpec& l : kBarLinks) {
    auto* link = new SkinLink(this, QString::fromLatin1(l.tag), QString::fromUtf8(l.caption));
    link->setGeometry(x, 36, 68, 24);
    if (programState().ProductMode == 6 && QLatin1String(l.tag) == QLatin1String("sub-lbToGrammar"))
      link->hide();
    else
      x += 72;
  }
  for (const LinkSpec& l : kHiddenLinks) {
    auto* link = new SkinLink(this, QString::fromLatin1(l.tag), QString::fromUtf8(l.caption));
    // Stacked out of sight at one spot, they exist only so that link state calls can find them.
    link->setGeometry(12, 200, 68, 24);
    link->hide();  // under the page view: driven by the window, not offered to the learner
  }
  return x;
}

// Each box is a skinned image at x + 6 with its caption at x + 28, and each box takes 130 px. The
// caption gets this window's event filter so a press on the text toggles the box.
void ChoiceQtForm::buildCheckboxes(int x) {
  const char* boxes[][2] = {{"ckShowDegree", "显示标记值"},
                            {"ckAutoIncDegree", "错题标记值自增"},
                            {"ckShowDoneChoice", "以前做过的题显示当时选择"}};
  for (auto& b : boxes) {
    const QString tag = QString::fromLatin1(b[0]);
    auto* img = new SkinImage(this, QStringLiteral("ImgCheckbox"), tag);
    img->setAccessibleName(QString::fromUtf8(b[1]));
    img->setGeometry(x + 6, 38, 20, 20);
    auto* label = new QLabel(QString::fromUtf8(b[1]), this);
    label->setObjectName(QStringLiteral("lbCheckbox-") + tag);
    label->setGeometry(x + 28, 36, 110, 24);
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(this);
    connect(img, &SkinImage::pressed, this, [this, tag] { toggleCheckbox(tag); });
    x += 130;
  }
}

void ChoiceQtForm::buildViews() {
  lbTime = new QLabel(this);
  lbTime->setObjectName(QStringLiteral("lbTime"));
  lbTime->setStyleSheet(QStringLiteral("color:red; font-weight:bold;"));
  lbTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lbTime->hide();

  // The view prepared ahead, when there is one: it already shows the empty page.
  wbQuiz = HtmlView::takeSpare(PracticePage::blankPage(programState().ProductMode), this);
  if (wbQuiz == nullptr) wbQuiz = new HtmlView(this);
  wbQuiz->setObjectName(QStringLiteral("wbQuiz"));
  wbQuiz->setAccessibleName(QStringLiteral("题目"));
  wbQuiz->setAccessibleDescription(QStringLiteral("wbQuiz"));
  page_ = std::make_unique<PracticePage>(wbQuiz, session_);
  webAnswer = new HtmlView(this);
  webAnswer->setObjectName(QStringLiteral("webAnswer"));
  webAnswer->setAccessibleDescription(QStringLiteral("webAnswer"));
  webAnswer->hide();  // prints only: hidden, it starts no page of its own when the window opens
  lbInfo = new QLabel(this);
  lbInfo->setObjectName(QStringLiteral("lbInfo"));
  lbInfo->setAccessibleDescription(QStringLiteral("lbInfo"));
  lbInfo->setStyleSheet(QStringLiteral("color:#003366;"));

  // The event's four parts are stored in fields before EHtmlEventHandler runs, which reads them
  // from there.
  connect(wbQuiz, &HtmlView::htmlEvent, this,
          [this](const QString& type, const QString& id, const QString& name, const QString& value) {
            eventType_ = type;
            eventId_ = id;
            eventName_ = name;
            eventValue_ = value;
            EHtmlEventHandler();
          });
}

void ChoiceQtForm::initSkins() {
  buttons_.InitInterface(this, QStringLiteral("PlayLessonForm"));
  links_.AddLinkLabels(this);
  links_.Init(colorFromBgr(0x000000FF), palette().color(QPalette::Disabled, QPalette::WindowText),
              colorFromBgr(0x00FF0000), 1);  // hovered links turn red
  checks_.InitInterface(QStringLiteral("ChoiceQtForm"));
  checks_.AddCheckboxes(this);
  // The first two boxes start from the saved choice, with on as the default. The done-choice box
  // is always on and hidden.
  checks_.SelectButton(QStringLiteral("ckShowDegree"), settings_.readBool(QStringLiteral("ChoiceQtShowDegree"), true));
  checks_.SelectButton(QStringLiteral("ckAutoIncDegree"),
                       settings_.readBool(QStringLiteral("ChoiceQtAutoIncDegree"), true));
  checks_.SelectButton(QStringLiteral("ckShowDoneChoice"), true);
  hideCheckbox(QStringLiteral("ckShowDoneChoice"));
  applyLinkStates();
  // The saved zoom step is clamped to 0–8, the range of the zoom menu.
  zoomScale_ = qBound(0, settings_.readInt(QStringLiteral("ZoomScale"), 0), 8);
}

void ChoiceQtForm::initCountdown() {
  timerSubmit.setInterval(1000);
  // Ticks once a second. The timer stops once the work is submitted, and on expiry it submits
  // through the same path as the link.
  connect(&timerSubmit, &QTimer::timeout, this, [this] {
    if (session_.bSubmited) {
      timerSubmit.stop();
      return;
    }
    bool expired = false;
    setTimeText(session_.countdown.tick(&expired));
    if (expired) {
      timerSubmit.stop();
      lbSubmit_Click();
    }
  });
}

void ChoiceQtForm::initKeyboard() {
  // A-E or 1-5 answer the question the learner is at (answerInView), Ctrl+Enter submits.
  for (int c = 0; c < 5; ++c) {
    // Qt's key codes for A–E and for 1–5 are consecutive, so Key_A + c and Key_1 + c give choice c
    // + 1.
    for (QKeySequence key : {QKeySequence(Qt::Key_A + c), QKeySequence(Qt::Key_1 + c)}) {
      auto* sc = new QShortcut(key, this);
      connect(sc, &QShortcut::activated, this, [this, c] { answerInView(c + 1); });
    }
  }
  for (QKeySequence key : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
    auto* sc = new QShortcut(key, this);
    connect(sc, &QShortcut::activated, this, &ChoiceQtForm::lbSubmit_Click);
  }
  setToolTip(
      QStringLiteral("键盘：A-E 或 1-5 回答选中选项所在的题目，没有选中时回答窗口里第一道还没做的题，Ctrl+Enter 交卷"));
}

void ChoiceQtForm::hideCheckbox(const QString& tag) {
  checks_.HideButton(tag);
  if (QLabel* l = findChild<QLabel*>(QStringLiteral("lbCheckbox-") + tag)) l->hide();
}

void ChoiceQtForm::setTimeText(const QString& text) {
  lbTime->setText(text);
  lbTime->setAccessibleName(text);
}

bool ChoiceQtForm::allowed(Request request) {
  const Permission p = session_.may(request);
  // A refusal shows its message only when it carries one; otherwise it is silent.
  if (!p && !p.message.isEmpty()) showMessage(p.message, MessageKind::Information, this);
  return p.allowed;
}

void ChoiceQtForm::setContentCaption(const QString& text) {
  lbContent->setText(text);
  lbContent->setAccessibleName(text);
}

void ChoiceQtForm::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  // Nothing is laid out before canResize_ is set or while the window is minimised.
  if (!canResize_ || isMinimized()) return;
  const int w = width(), h = height();
  const bool max = isMaximized();
  if (SkinImage* b = buttons_.GetButton(QStringLiteral("btWinMax"))) b->setVisible(!max);
  if (SkinImage* b = buttons_.GetButton(QStringLiteral("btWinNormal"))) b->setVisible(max);
  // The window buttons are placed by their distance from the right edge. Max and Normal share a
  // spot, and only one of them is visible.
  const QPair<const char*, int> places[] = {
      {"btWinHelp", 196}, {"btWinMin", 150}, {"btWinMax", 104}, {"btWinNormal", 104}, {"btWinClose", 58}};
  for (auto& p : places)
    if (SkinImage* b = buttons_.GetButton(QString::fromLatin1(p.first))) b->move(w - p.second, 4);
  const int timeHeight = 24;
  // The page fills the width less 12 px on each side, from y = 64 down to 16 px above the 24-px
  // status line. At 1024×750 that gives 1000×646, with the status line at y = 718.
  wbQuiz->setGeometry(12, 64, w - 24, h - 64 - 16 - timeHeight);
  // The answer view is kept outside the window, since it only serves for printing.
  webAnswer->setGeometry(w + 60, 64, 800, 600);  // outside the visible area
  lbInfo->setGeometry(12, h - 8 - timeHeight, w / 2, timeHeight);
  lbTime->setGeometry(w - 30 - 300, h - 8 - timeHeight, 300, timeHeight);
}

// ---- Page

int ChoiceQtForm::LoadQuizHtml() {
  // pageReady_ stays false until the page has finished loading.
  pageReady_ = false;
  page_->load(windowTitle(), zoomPercent(zoomScale_), this, [this] {
    pageReady_ = true;
    // The next window's view, in place of the one this window may have taken.
    if (auto* mainWindow = qobject_cast<QWidget*>(calling_.data())) preparePracticeView(mainWindow);
    emit pageShown();
  });
  RefreshInfo();
  // Returns the number of questions on the page, not whether loading succeeded; loading finishes
  // later.
  return session_.nPageQtNum();
}

void ChoiceQtForm::RefreshInfo() {
  lbInfo->setText(session_.infoText());
  lbInfo->setAccessibleName(lbInfo->text());
}

void ChoiceQtForm::applyLinkStates() {
  const LinkStates& s = session_.links;
  // Hidden always hides the link. Otherwise only links the learner can reach are shown, and every
  // link gets its enabled state.
  auto apply = [this](const char* tag, LinkState state, bool reachable) {
    const QString t = QString::fromLatin1(tag);
    if (state == LinkState::Hidden) {
      links_.HideLabel(t);
      return;
    }
    if (reachable) links_.ShowLabel(t);
    links_.EnableLabel(t, state == LinkState::Enabled);
  };
  apply("sub-lbSubmit", s.submit, true);
  apply("sub-lbRedo", s.redo, false);
  apply("sub-lbOnlyDone", s.onlyDone, false);
  apply("sub-lbOnlyWrong", s.onlyWrong, false);
  apply("sub-lbRandomize", s.randomize, false);
  apply("sub-lbSetDegree", s.setDegree, true);
  apply("sub-lbToGrammar", s.toGrammar, true);
}

// ---- Loading

int ChoiceQtForm::LoadChoiceQuiz(const QString& szUserQtLib, const QString& szQtLibFile, const QString& szIdxFile,
                                 int nGrammarIdNum, const QList<int>& anGrammarIds, int nMinQtClass, int nMaxQtClass,
                                 int nUserDoneRange, int nEnoughQtNum, bool bRandom) {
  // The count is clamped to the list's size. For example, 5 with three ids uses all three, and a
  // negative count uses none.
  std::vector<int32_t> ids(anGrammarIds.begin(),
                           anGrammarIds.begin() + std::clamp<qsizetype>(nGrammarIdNum, 0, anGrammarIds.size()));
  const int n = session_.loadChoiceQuiz(szUserQtLib, szQtLibFile, szIdxFile, ids, nMinQtClass, nMaxQtClass,
                                        nUserDoneRange, nEnoughQtNum, bRandom);
  // Zero or a negative result (nothing found or an error) leaves the page unloaded and is returned
  // as it is.
  if (n <= 0) return n;
  LoadQuizHtml();
  // Degrees are drawn by default, so they are hidden afterwards when the box is off.
  if (!checked(QStringLiteral("ckShowDegree"))) ShowDegree(false);
  if (!session_.pageNotice().isEmpty()) showMessage(session_.pageNotice(), MessageKind::Information, this);
  return n;
}

void ChoiceQtForm::LoadChoiceQuizPreselected(const QString& szQtLibFile, int selectedQtNum_,
                                             const QList<int>& preSelectedQtNo, bool bRandom) {
  std::vector<int32_t> list(preSelectedQtNo.begin(),
                            preSelectedQtNo.begin() + std::clamp<qsizetype>(selectedQtNum_, 0, preSelectedQtNo.size()));
  if (session_.loadPreselected(szQtLibFile, list, bRandom) <= 0) return;
  LoadQuizHtml();
  if (!checked(QStringLiteral("ckShowDegree"))) ShowDegree(false);
  if (!session_.pageNotice().isEmpty()) showMessage(session_.pageNotice(), MessageKind::Information, this);
}

// Test mode hides the degree box and its degrees, then starts the countdown from the session's
// start text.
void ChoiceQtForm::ToTest() {
  session_.toTest();
  hideCheckbox(QStringLiteral("ckShowDegree"));
  applyLinkStates();
  ShowDegree(false);
  setTimeText(session_.countdown.startText());
  timerSubmit.start();
  lbTime->show();
}

void ChoiceQtForm::ShowDegree(bool bShow) { page_->showDegrees(bShow); }

// ---- Rebuilding

int ChoiceQtForm::SelectQtByDegree(int nCurMinUserDegree_, int nCurMaxUserDegree_) {
  return session_.selectQtByDegree(nCurMinUserDegree_, nCurMaxUserDegree_);
}

void ChoiceQtForm::QtSelected() {
  LoadQuizHtml();
  applyLinkStates();
  ShowDegree(checked(QStringLiteral("ckShowDegree")));
}

void ChoiceQtForm::lbRandomize_Click() {
  if (session_.randomize() <= 0) return;
  QtSelected();
}

void ChoiceQtForm::lbRedo_Click() {
  if (session_.redoWrong() <= 0) return;
  QtSelected();
}

// ---- Page events

void ChoiceQtForm::EHtmlEventHandler() {
  const bool radio = eventId_.startsWith(QLatin1String("radio"));
  // A radio's id carries its value after the first '-': radio-3 gives "3".
  const QString value = radio ? eventId_.section(QLatin1Char('-'), 1) : eventValue_;
  const PageEvent e = parsePageEvent(eventType_, eventId_, eventName_, value, radio);
  switch (e.action) {
    case PageAction::None:
    case PageAction::CancelDefault: return;
    case PageAction::Degree:
      // The question is kept for SetDegreeByMenu, which the degree menu calls after the popup.
      degreeMenuN_ = e.n;
      degreeMenuK_ = e.k;
      menuForm_->degreeMenu()->popup(QCursor::pos());
      return;
    case PageAction::Digest: openDigest(e.n); return;
    case PageAction::Delete: toggleDeleted(e.n); return;
    case PageAction::Modify:
      // The page counts positions from 1, and the editor and answer calls take them from 0.
      if (allowed(Request::ModifyQuestion)) openQuestionEditor(e.n, e.k - 1);
      return;
    case PageAction::ShowAnswer:
      if (allowed(Request::ShowAnswer)) ShowQtAnswer(e.k - 1);
      return;
    case PageAction::ToSentence: sendSentence(e.n, e.k, e.c); return;
    case PageAction::GrammarLink:
      if (allowed(Request::GrammarLink)) toGrammarPoint(e.grammarId);
      return;
    case PageAction::CommentEdit: openNoteEditor(e.n); return;
    case PageAction::Pick: session_.pick(e.k, e.choice); return;
  }
}

void ChoiceQtForm::toggleDeleted(int n) {
  page_->markDeleted(n, session_.toggleDeleted(n));
  // Answering "no" to the question stores 0, so later deletions show no hint.
  if (settings_.readBool(QStringLiteral("ChoiceQtDeleteHint"), true) &&
      !showMessage(
          QStringLiteral(
              "被删除的题目以红色显示，退出本界面时才会真正删除。要复原则再点一下此图标。下次删除题目时还提醒吗？"),
          MessageKind::Question, this))
    settings_.saveInt(QStringLiteral("ChoiceQtDeleteHint"), 0);
}

void ChoiceQtForm::openQuestionEditor(int n, int k) {
  ModifyQtForm dlg(this);
  dlg.SetCallingForm(this);
  dlg.SetQt(session_.hQuizFile, n, k);
  dlg.exec();
}

void ChoiceQtForm::openNoteEditor(int n) {
  EditCommentForm dlg(this);
  dlg.SetCallingForm(this);
  dlg.SetQtInfo(n);
  dlg.setText(session_.noteToEdit(n));
  dlg.exec();
}

void ChoiceQtForm::sendSentence(int n, int k, int c) {
  // The sentence program must be installed before the permission is even asked.
  if (!siblingInstalled(Sibling::Sentence)) {
    showMessage(QStringLiteral("Korvane英语软件的特点是不同产品之间能够实现互动，配合使用以达到最佳效果\r\n\r\n"
                               "本功能将您选中的句子存入《Miravel》软件中，以便学习\r\n\r\n"
                               "目前您没有安装《Miravel》，不能实现本功能。"),
                MessageKind::Information, this);
    return;
  }
  if (!allowed(Request::SendSentence)) return;
  // The stem and the correct choice, completed into one sentence by the library.
  page_->sentenceTexts(n, k, c, [this](const QString& stem, const QString& choice) {
    SendToSentenceProgram(engine_.sentence(stem, choice), {}, {}, this);
  });
}

void ChoiceQtForm::toGrammarPoint(const QString& grammarId) {
  if (calling_) {
    // The grammar point is set and loaded before the calling window shows it. This window then
    // hides instead of closing.
    QMetaObject::invokeMethod(calling_, "SetCurGrammarContent", Q_ARG(QString, grammarId));
    QMetaObject::invokeMethod(calling_, "LoadContentByGrammarId", Q_ARG(QString, grammarId));
    if (auto* w = qobject_cast<QWidget*>(calling_.data())) w->show();
    QMetaObject::invokeMethod(calling_, "ToGrammar");
  }
  hide();
}

void ChoiceQtForm::answerInView(int choice) {
  // Permission is checked again in each callback, because the page answers asynchronously and the
  // work may have been submitted in between.
  if (!session_.may(Request::AnswerByKey)) return;
  page_->positionInView([this, choice](int k) {
    // k < 1 means the page found no question to answer.
    if (k < 1 || !session_.may(Request::AnswerByKey)) return;
    page_->choiceExists(k, choice, [this, k, choice](bool exists) {
      if (!exists || !session_.may(Request::AnswerByKey)) return;
      page_->checkChoice(k, choice);
      session_.pick(k, choice);
    });
  });
}

void ChoiceQtForm::ShowQtAnswer(int k) {
  const auto m = session_.revealAnswer(k);
  // An empty result means this question's answer is already shown.
  if (!m) {
    showMessage(QStringLiteral("答案已经显示"), MessageKind::Information, this);
    return;
  }
  page_->revealAnswer(*m, checked(QStringLiteral("ckShowDoneChoice")));
}

void ChoiceQtForm::ShowQtComment(int k) { page_->showComment(k); }

void ChoiceQtForm::ShowAllComments() { page_->showAllComments(); }

// ---- Submission

void ChoiceQtForm::lbSubmit_Click() {
  // A refused submission returns silently; the countdown also comes here.
  if (!session_.may(Request::Submit)) return;
  if (settings_.readBool(QStringLiteral("SubmitHint"), true) &&
      !showMessage(
          QStringLiteral("正确答案以绿色显示；您选的答案若错误则以红色显示。\r\n\r\n下次交卷还要提醒您这一点吗？"),
          MessageKind::Question, this))
    settings_.saveInt(QStringLiteral("SubmitHint"), 0);
  // The wait cursor covers the scoring and the page redraw, and is restored before any message.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const SubmitResult r = session_.submit(checked(QStringLiteral("ckAutoIncDegree")));
  page_->drawPass(r.pass, checked(QStringLiteral("ckShowDoneChoice")), checked(QStringLiteral("ckShowDegree")));
  // Ending a test shows the degrees again when the box asks for them.
  if (r.endedTest && checked(QStringLiteral("ckShowDegree"))) ShowDegree(true);
  QApplication::restoreOverrideCursor();
  RefreshInfo();
  applyLinkStates();
  // The countdown stops for good, and the time label switches to the submitted text.
  timerSubmit.stop();
  setTimeText(QStringLiteral("已交卷"));
  lbTime->show();
  if (!r.progressSaved)
    showMessage(QStringLiteral("无法保存学习记录：") + session_.progressFile(), MessageKind::Warning, this);
  // When the session wants no board, its message alone is shown.
  if (!r.board.show) {
    showMessage(r.board.message, MessageKind::Information, this);
    return;
  }
  // The board is modal. Its digest button calls back into BatDigestWrong by name.
  BoardForm board(this);
  board.SetCallingForm(this);
  board.showScore(r.board);
  board.exec();
}

// ---- Filters

void ChoiceQtForm::removePositions(const std::vector<int>& positions) {
  page_->removePositions(positions);
  RefreshInfo();
}

int ChoiceQtForm::RemoveQtByDegree(int nMinDegree, int nMaxDegree) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  removePositions(session_.removeQtByDegree(nMinDegree, nMaxDegree));
  QApplication::restoreOverrideCursor();
  return session_.nShownQtNum();
}

int ChoiceQtForm::RemoveQtByStatus(int nDeleteMode) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  removePositions(session_.removeQtByStatus(nDeleteMode));
  QApplication::restoreOverrideCursor();
  return session_.nShownQtNum();
}

void ChoiceQtForm::lbOnlyWrong_click() {
  // The link is disabled before the permission check. Only applyLinkStates after a success sets it
  // from the session again.
  links_.EnableLabel(QStringLiteral("sub-lbOnlyWrong"), false);
  if (!allowed(Request::OnlyWrong)) return;
  removePositions(session_.onlyWrongLeft());
  applyLinkStates();
}

void ChoiceQtForm::lbOnlyDone_click() {
  links_.EnableLabel(QStringLiteral("sub-lbOnlyDone"), false);
  if (!allowed(Request::OnlyDone)) return;
  removePositions(session_.removeThisTimeUndone());
  applyLinkStates();
}

void ChoiceQtForm::lbSelect_Click() {
  // After a submission the filter dialog is offered; before one, the degree-range dialog.
  if (session_.bSubmited) {
    QtFilterForm dlg(this);
    dlg.SetCallingForm(this);
    dlg.setRange(session_.nMinUserDegree, session_.nMaxUserDegree);
    dlg.exec();
  } else {
    DegreeForm dlg(this);
    dlg.SetCallingForm(this);
    dlg.setRange(session_.nMinUserDegree, session_.nMaxUserDegree);
    dlg.exec();
  }
  RefreshInfo();
}

// ---- Degrees and edits

void ChoiceQtForm::SetDegreeByMenu(int dgr) {
  // A negative question number means no degree menu was opened for a question.
  if (degreeMenuN_ < 0) return;
  session_.setDegree(degreeMenuN_, dgr);
  page_->setDegree(degreeMenuK_, degreeMenuN_, dgr);
}

void ChoiceQtForm::lbSetDegree_Click() {
  PresetDegreeForm dlg(this);
  dlg.SetCallingForm(this);
  dlg.exec();
}

void ChoiceQtForm::batSetDegree(int ndegree, int) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool saved = session_.batSetDegree(ndegree);
  page_->setDegreeOfShown(ndegree);
  QApplication::restoreOverrideCursor();
  if (!saved) showMessage(QStringLiteral("无法保存学习记录：") + session_.progressFile(), MessageKind::Warning, this);
}

void ChoiceQtForm::ModifyComment(int nQtNoInFile, const QString& szComment) {
  const CommentEdit e = session_.modifyComment(nQtNoInFile, szComment);
  page_->setText(e.targetId, e.text);
  if (!e.stored) showMessage(QStringLiteral("无法保存注释。"), MessageKind::Warning, this);
}

int ChoiceQtForm::ModifyCurQt(int n, int k, int nAnswer, const QString& szQt, const QString& szChoices,
                              const QString& szComment) {
  // A result below 1 means the choices are malformed or too few. Nothing changes on the page, and
  // −1 is returned.
  if (session_.modifyQuestion(n, k, nAnswer, szQt, szChoices, szComment) < 1) {
    showMessage(QStringLiteral(
                    "题目选项的格式不对，或者选项太少。\r\n每个选项必须是 “字母”+“.”或 "
                    "或者“字母+“)”开头，字母可以是大写的 A - E,"
                    "也可以是小写的 a - e，字母和“.”或“)”之间不能有空格。字母的左边必须什么都没有或者有空格或制表符。"
                    "“A. canB.could C. can't ”这样是不行的，因为 B.和前面的连在一块了"),
                MessageKind::Warning, this);
    return -1;
  }
  // Choices arrive joined by '|', and empty parts are dropped.
  page_->rewriteQuestion(n, k, nAnswer, szQt, szChoices.split(u'|', Qt::SkipEmptyParts));
  ModifyComment(n, szComment);
  return 1;
}

void ChoiceQtForm::lbRestore_click() {
  if (!showMessage(QStringLiteral("您确信要将当前显示的题目恢复成没有做过的状态吗（标记值仍然保留）？"),
                   MessageKind::Question, this))
    return;
  if (!session_.restoreUndone()) {
    showMessage(QStringLiteral("无法保存学习记录：") + session_.progressFile(), MessageKind::Warning, this);
    return;
  }
  showMessage(QStringLiteral("操作成功，您退出做题界面后，题目就会经恢复到未做过的状态，"), MessageKind::Information,
              this);
}

// ---- Books, export, printing

void ChoiceQtForm::openDigest(int n) {
  DigestQtForm dlg(this);
  dlg.SetCallingForm(this);
  dlg.SetSrc(session_.szQtLibFile, n);
  dlg.exec();
}

// −1 tells the digest dialog to work on the batch instead of one question.
void ChoiceQtForm::lbBatDigest_click() { openDigest(-1); }

// Tells the calling window what changed, through its operations by name.
void ChoiceQtForm::notifyBook(const BookEvent& e) {
  if (!calling_) return;
  switch (e.kind) {
    case BookEvent::Kind::Added:
      QMetaObject::invokeMethod(calling_, "AddNewBook", Q_ARG(QString, e.bookType), Q_ARG(QString, e.file),
                                Q_ARG(int, -1));
      break;
    case BookEvent::Kind::Changed:
      QMetaObject::invokeMethod(calling_, "RefreshUserbookInfo", Q_ARG(QString, e.bookType), Q_ARG(QString, e.file));
      break;
    case BookEvent::Kind::Emptied:
      QMetaObject::invokeMethod(calling_, "DeleteBook", Q_ARG(QString, e.file), Q_ARG(QString, e.library));
      break;
  }
}

int ChoiceQtForm::DigestQt(int nQtNoInFile, const QString& szDestQtFile, bool) {
  const DigestResult d = session_.digest(nQtNoInFile, szDestQtFile);
  // Any change to the learner's books is passed on to the calling window.
  if (d.event) notifyBook(*d.event);
  return d.result;
}

int ChoiceQtForm::BatDigestWrong() {
  const DigestResult d = session_.batDigestWrong();
  if (d.event) notifyBook(*d.event);
  return d.result;
}

void ChoiceQtForm::lbExportQt_click() {
  if (!allowed(Request::Export)) return;
  ExportQtForm dlg(this);
  dlg.SetCallingForm(this);
  if (!session_.exportsComments()) dlg.NoExportComment();
  dlg.exec();
}

void ChoiceQtForm::ExportQt(bool bAnswerBelow, bool bKeepComment, bool bKeepSource, int startNo,
                            const QString& sExportQtStyle) {
  const QString file = session_.exportQuestions(bAnswerBelow, bKeepComment, bKeepSource, startNo, sExportQtStyle);
  if (file.isEmpty()) {
    showMessage(QStringLiteral("题目导出失败"), MessageKind::Warning, this);
    return;
  }
  // The page holds question texts as they were written: the browser must run none of them.
  if (file.endsWith(QLatin1String(".htm")) && !forbidScriptInFile(file)) {
    showMessage(QStringLiteral("题目导出失败"), MessageKind::Warning, this);
    return;
  }
  // The environment variable keeps the exported file from opening in a viewer.
  if (!qEnvironmentVariableIsSet("PELLACOR_NO_VIEWER")) QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

void ChoiceQtForm::printView(HtmlView* view) {
  QPrinterInfo printer = QPrinterInfo::defaultPrinter();
  if (printer.isNull()) {
    // No printer: a PDF the learner can print elsewhere, opened in the system's viewer.
    const QString dir = tempFolder(programState());
    QDir().mkpath(dir);
    lastPrintFile_ = dir + QStringLiteral("/tmpprint.pdf");
    // The connection is held in a shared pointer so the lambda can disconnect itself. It therefore
    // handles only this print's signal.
    auto once = std::make_shared<QMetaObject::Connection>();
    *once =
        connect(view->page(), &QWebEnginePage::pdfPrintingFinished, this, [this, once](const QString& file, bool ok) {
          disconnect(*once);
          if (ok && !qEnvironmentVariableIsSet("PELLACOR_NO_VIEWER"))
            QDesktopServices::openUrl(QUrl::fromLocalFile(file));
          emit printDone();
        });
    view->page()->printToPdf(lastPrintFile_);
    return;
  }
  lastPrintFile_.clear();
  auto* p = new QPrinter(printer);
  auto once = std::make_shared<QMetaObject::Connection>();
  *once = connect(view, &QWebEngineView::printFinished, this, [this, once, p](bool) {
    disconnect(*once);
    // The printer is deleted once printing has finished, since the view uses it until then.
    delete p;
    emit printDone();
  });
  view->print(p);
}

void ChoiceQtForm::lbPrintProblem_Click() {
  // The questions are copied into the hidden answer view, which is printed once the copy is in
  // place.
  page_->copyForPrinting(webAnswer, [this] { printView(webAnswer); });
}

void ChoiceQtForm::lbPrintAnswer_Click() {
  const QString path = session_.writeAnswerSheet();
  if (path.isEmpty()) {
    showMessage(QStringLiteral("无法生成打印文件"), MessageKind::Warning, this);
    return;
  }
  // The answer sheet written by the session is loaded from the temporary folder and printed
  // whether or not the load succeeded.
  webAnswer->loadThen(HtmlView::localUrl(QStringLiteral("alltmpfile/tmpchoiceans.htm")),
                      [this](bool) { printView(webAnswer); });
}

// ---- Other links

void ChoiceQtForm::ToZoom(int idx) {
  // Steps outside 0–8 are clamped before being saved and applied.
  zoomScale_ = qBound(0, idx, 8);
  settings_.saveInt(QStringLiteral("ZoomScale"), zoomScale_);
  page_->zoom(zoomPercent(zoomScale_));
}

void ChoiceQtForm::lbZoom_click() {
  const auto actions = menuForm_->zoomMenu()->actions();
  // Menu entries are in zoom-step order, so entry i is checked when i is the current step.
  for (int i = 0; i < actions.size(); ++i) {
    actions[i]->setCheckable(true);
    actions[i]->setChecked(i == zoomScale_);
  }
  menuForm_->zoomMenu()->popup(QCursor::pos());
}

void ChoiceQtForm::lbSearch_click() {
  FindTextDialog dlg(wbQuiz, this);
  dlg.exec();
}

void ChoiceQtForm::lbDict_click() {
  // The selection arrives asynchronously, and only its trimmed text is looked up.
  page_->selection([this](const QString& selection) {
    const QString text = selection.trimmed();
    if (text.isEmpty()) {
      showMessage(QStringLiteral("本功能可以在词典中查题目里的生词，查完还可以保存到《Wendril》。\r\n请先用鼠标划或双击"
                                 "选中要查的单词，然后才能查单词。"),
                  MessageKind::Information, this);
      return;
    }
    lookUpInSibling(Sibling::Dictionary, text, this);
  });
}

void ChoiceQtForm::lbToGrammar_Click() {
  hide();
  if (auto* w = qobject_cast<QWidget*>(calling_.data())) w->show();
  if (calling_) QMetaObject::invokeMethod(calling_, "ToGrammar");
}

void ChoiceQtForm::btWinHelp_click() { openHelp(practiceHelpFile(), QStringLiteral("htmlsrc/ovrelle_howproblem.htm")); }
void ChoiceQtForm::btWinMax_click() { showMaximized(); }
void ChoiceQtForm::btWinNormal_click() { showNormal(); }

bool ChoiceQtForm::eventFilter(QObject* watched, QEvent* event) {
  // Keys on the page: the view takes every key for itself, so the window's shortcuts are given
  // their keys here.
  if (watched == wbQuiz->focusProxy() && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // The keypad modifier is ignored, so keypad digits and Enter count like the main keys.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    int choice = 0;
    if (key->key() >= Qt::Key_A && key->key() <= Qt::Key_E) choice = key->key() - Qt::Key_A + 1;
    if (key->key() >= Qt::Key_1 && key->key() <= Qt::Key_5) choice = key->key() - Qt::Key_1 + 1;
    // Plain A–E or 1–5 answer; Ctrl plus Return or Enter submits. Both are consumed so the page
    // does not also get them.
    if (choice != 0 && mods == Qt::NoModifier) {
      answerInView(choice);
      return true;
    }
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && mods == Qt::ControlModifier) {
      lbSubmit_Click();
      return true;
    }
  }
  // A press on a check box's label acts on its box.
  if (event->type() == QEvent::MouseButtonPress && watched->objectName().startsWith(QLatin1String("lbCheckbox-"))) {
    // 11 is the length of "lbCheckbox-", so the remainder is the box's tag.
    toggleCheckbox(watched->objectName().mid(11));
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void ChoiceQtForm::toggleCheckbox(const QString& tag) {
  // ChangeSelection returns the box's new state. Only the degree box acts at once; the others are
  // read when needed.
  const bool on = checks_.ChangeSelection(tag);
  if (tag == QLatin1String("ckShowDegree")) ShowDegree(on);
}

// ---- Closing

void ChoiceQtForm::closeEvent(QCloseEvent* e) {
  closeOnce();
  e->accept();
}

void ChoiceQtForm::closeOnce() {
  // Runs only once, since the close event, the destructor and the application quitting all lead
  // here.
  if (unloaded_) return;
  unloaded_ = true;
  timerSubmit.stop();
  ProgramState& state = programState();
  // The calling window's current library is read before the session closes, because closing may
  // change it.
  const QString curQtLibFile = calling_ ? calling_->property("CurQtLibFile").toString() : QString();
  const CloseResult r = session_.close(curQtLibFile);
  for (const BookEvent& e : r.events) notifyBook(e);
  // The check box choices are saved only when questions were loaded.
  if (session_.bLoaded) {
    settings_.saveInt(QStringLiteral("ChoiceQtShowDegree"), checked(QStringLiteral("ckShowDegree")) ? 1 : 0);
    settings_.saveInt(QStringLiteral("ChoiceQtAutoIncDegree"), checked(QStringLiteral("ckAutoIncDegree")) ? 1 : 0);
    settings_.saveInt(QStringLiteral("ChoiceQtckShowDoneChoice"), checked(QStringLiteral("ckShowDoneChoice")) ? 1 : 0);
  }
  // The message has no parent, since this window is closing.
  if (!r.error.isEmpty()) showMessage(r.error, MessageKind::Warning, nullptr);
  state.PracticeOpen = false;
  if (calling_) {
    QMetaObject::invokeMethod(calling_, "QtFormUnloaded");
    auto* w = qobject_cast<QWidget*>(calling_.data());
    // How the caller is treated depends on where the practice was started from.
    const AfterClose after = PracticeSession::afterClose(startedFrom(state.LaunchOrigin));
    if (w && after.closeCaller) w->close();
    if (w && after.showCaller) w->show();
    // The call-backs above may have deleted the library and moved the selection.
    const QString selected = after.refreshStatistics ? calling_->property("CurQtLibFile").toString() : QString();
    if (!selected.isEmpty()) QMetaObject::invokeMethod(calling_, "WordsQtStatistic", Q_ARG(QString, selected));
  }
  // The origin is reset so the next practice window counts as started from the main window.
  state.LaunchOrigin = kFromMainWindow;
}

}  // namespace pellacor
