#include "catalogue/main_form.h"
#include "shell/controls.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QHeaderView>
#include <QScreen>
#include <QTimer>

#include "catalogue/main_commands.h"
#include "program/gbk_text.h"
#include "program/program_state.h"
#include "program/server_probe.h"
#include "program/settings.h"
#include "shell/dialogs.h"
#include "shell/learners.h"
#include "shell/library_binding.h"
#include "shell/messages.h"

namespace pellacor {
namespace {

int& screenHeightOverride() {
  static int h = 0;
  return h;
}

constexpr int kStartPageBuffer = 1000000;

}  // namespace

void MainForm::setScreenHeightForLayout(int height) { screenHeightOverride() = height; }

MainForm::MainForm(int mode, const QString& formName, QWidget* parent)
    : QWidget(parent), mode_(mode), formName_(formName) {
  setObjectName(formName);
  setAttribute(Qt::WA_DeleteOnClose);
  setMouseTracking(true);
  resize(1024, 768);
}

void MainForm::Form_Load() {
  // Caption, skin, links.
  SetupWindow(this, false);
  setSkinBackground(this, joinPath(programState().SkinDir, QStringLiteral("GrammarGuideForm")));
  auto* caption = addLabel(this, QStringLiteral("lbCaption"), windowTitle(), QRect(12, 0, 600, 30));
  caption->setStyleSheet(QStringLiteral("color:white; font-weight:bold; font-size:15px;"));
  caption->setAttribute(Qt::WA_TransparentForMouseEvents);
  SkinImage* help = addButton(this, QStringLiteral("btHelp"), QStringLiteral("帮助"), QRect(1024 - 150, 3, 56, 24));
  SkinImage* minimize = addButton(this, QStringLiteral("btMinimize"), QStringLiteral("－"), QRect(1024 - 88, 3, 40, 24));
  minimize->setAccessibleName(QStringLiteral("最小化"));
  SkinImage* closeButton = addButton(this, QStringLiteral("btClose"), QStringLiteral("×"), QRect(1024 - 44, 3, 40, 24));
  closeButton->setAccessibleName(QStringLiteral("关闭"));
  // Out of the key chain, as a title bar is: a first Return or space must not open help or end
  // the program.
  for (SkinImage* b : {help, minimize, closeButton}) b->setFocusPolicy(Qt::NoFocus);
  // The start page first: the web engine and the page's process start on it while the rest of
  // the window is built, and no other page is loading ahead of it.
  wbContent = addHtmlView(QStringLiteral("wbContent"), QStringLiteral("开始页"), QRect(0, 0, 10, 10));
  LoadStartPage();
  buildControls();
  buttons_.InitInterface(this, QStringLiteral("GrammarGuideForm"));
  links_.AddLinkLabels(this);
  links_.Init(colorFromBgr(255), colorFromBgr(4210752), colorFromBgr(16711680), 1);
  links_.InitLabelHelpFile(helpFile());
  buttons_.DisableButton(QStringLiteral("btPrev"));
  buttons_.DisableButton(QStringLiteral("btNext"));
  showSwitchLinks(false);  // until a practice window is open
  setBookSelected(false);  // nothing is selected yet

  // Version label.
  QString version = versionLabel(programState().ProductCode);
  auto* lbVersion = addLabel(this, QStringLiteral("lbVersion"), version, QRect(1024 - 150, 768 - 24, 140, 20));
  lbVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lbVersion->setStyleSheet(QStringLiteral("color:#51606f;"));

  // The two popup menus; their commands go through WindowProc like the ids of a window procedure.
  for (const MenuItem& item : wordMenuItems()) {
    int id = item.id;
    wordMenu_.addAction(item.text, this, [this, id] { WindowProc(id); });
  }
  wordMenu_.setTitle(QStringLiteral("查单词"));
  treeMenu_.setTitle(QStringLiteral("题库"));

  // The browser view covers the panels while the start page shows.
  int screenHeight = screenHeightOverride() > 0 ? screenHeightOverride()
                     : screen() != nullptr      ? screen()->geometry().height()
                                                : 768;
  smallScreen_ = useSmallScreenLayout(screenHeight);
  if (smallScreen_) {
    resize(width(), 600);
    setPanelPicture(findChild<QLabel*>(QStringLiteral("piBackground"), Qt::FindDirectChildrenOnly),
                    QStringLiteral("smallbackground.JPG"));
    lbVersion->move(lbVersion->x(), lbVersion->y() - kSmallScreenShrink);
    applySmallScreenLayout();
  }
  if (auto* bg = findChild<QLabel*>(QStringLiteral("piBackground"), Qt::FindDirectChildrenOnly)) bg->resize(size());
  QRect area = panelArea_->geometry();
  wbContent->setGeometry(1, area.top() - 2, width() - 2, area.height() + 1);
  wbContent->raise();

  // Page events go to EHtmlEventHandler by name.
  connectPageEvents(wbContent);
  centreOnScreen(this);
}

void MainForm::connectPageEvents(HtmlView* view) {
  connect(view, &HtmlView::htmlEvent, this,
          [this](const QString& type, const QString& id, const QString& name, const QString& value) {
            eventType_ = type;
            eventId_ = id;
            eventName_ = name;
            eventValue_ = value;
            callOperation(this, QStringLiteral("EHtmlEventHandler"));
          });
}

void MainForm::replaceContentView(HtmlView* view) {
  HtmlView* old = wbContent;
  wbContent = view;
  view->setObjectName(QStringLiteral("wbContent"));
  view->setAccessibleDescription(QStringLiteral("wbContent"));
  view->setAccessibleName(old->accessibleName());
  connectPageEvents(view);
  view->show();
  view->raise();
  old->hide();
  old->deleteLater();
}

void MainForm::LoadStartPage() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Both start pages are shown alike: our blank page with the start page's text as its body,
  // served whole in one load. A page of the maker's web server is read by the program, never
  // navigated to, so it is data in our page under our policy like the local one.
  const StartPageBody page = readStartPage();
  startPageProblem_ = page.problem;
  wbContent->loadOrBlankThen(
      HtmlView::localUrl(QStringLiteral("localwebpage/blank.htm")), windowTitle(), [this] { armStartPage(); },
      page.html);
}

StartPageBody MainForm::readStartPage() const {
  const ProgramState& state = programState();
  if (!state.StartPageBase.contains(QLatin1String("http:"))) {
    QString file = mode_ == 6 ? QStringLiteral("localwebpage/beforestart_tolvex.htm")
                              : QStringLiteral("localwebpage/zerovir_ovrellenew_beforestart.htm");
    QByteArray buffer(kStartPageBuffer, ' ');
    const QString fullPath = joinPath(state.InstallDir, file);
    auto path = toGbk(fullPath);
    // The engine refuses a page larger than the buffer without reading it.
    int n = path ? VC_CALL(Marlowic, -1, vcInitGrammarIdx, path->constData(), buffer.data(), kStartPageBuffer) : -1;
    if (n >= 0) buffer.truncate(n);
    return startPageBody(n >= 0 ? &buffer : nullptr, QDir::toNativeSeparators(fullPath));
  }
  QString page = mode_ == 6 ? QStringLiteral("beforestart_tolvex.aspx?Version=") + state.ProductCode
                            : QStringLiteral("zerovir_ovrellenew_beforestart.aspx?Version=105");
  auto text = readPageThroughLibrary(state.StartPageBase + page, kStartPageBuffer);
  return startPageBody(text ? &*text : nullptr, state.StartPageBase + page);
}

void MainForm::armStartPage() {
  // Everything in one pass, no answer awaited in between: "lkbStartGrm" enters; mode 6 hides the
  // "lkb" elements it does not arm.
  wbContent->armMouseDownByPrefix(QStringLiteral("lkb"), startPageArmedIds(mode_));
  const ProgramState& state = programState();
  wbContent->setElementText(QStringLiteral("lbDataDir"), QDir::toNativeSeparators(shownDataDir(state)));
  wbContent->setElementText(QStringLiteral("lbUserName"), state.LearnerName);
  wbContent->armDocumentEvents();
  // The start page's links are commands: following their "#" would cut short the load of the
  // page that entering the main view starts.
  wbContent->runScript(
      QStringLiteral("document.querySelectorAll('a[id^=\"lkb\"]').forEach(function(e){"
                     "e.addEventListener('click',function(ev){ev.preventDefault();});})"));
  // The answer to this comes after every edit above, so the page is ready when it arrives.
  wbContent->runScript(QStringLiteral("1"), [this](const QVariant&) {
    startPageArmed_ = true;
    finishStartPage();
  });
  // Sent before the window is shown: the page makes its edits while the window is shown and
  // painted, and its first picture already has them.
  emit startPageArrived();
  QApplication::restoreOverrideCursor();
}

bool MainForm::event(QEvent* e) {
  const bool done = QWidget::event(e);
  if (e->type() == QEvent::Paint && !painted_) {
    painted_ = true;
    // After the paint has reached the screen.
    QTimer::singleShot(0, this, &MainForm::finishStartPage);
  }
  return done;
}

void MainForm::finishStartPage() {
  // Shown: the page is ready and the window, when it is on screen, has been painted.
  if (startPageShown_ || !startPageArmed_ || (isVisible() && !painted_)) return;
  startPageShown_ = true;
  emit startPageLoaded();
}

void MainForm::EHtmlEventHandler() {
  if (eventType_ != QLatin1String("mousedown") || !eventId_.startsWith(QLatin1String("lkb"))) return;
  if (eventId_ == QLatin1String("lkbStartGrm")) {
    if (!mainViewEntered_) {
      mainViewEntered_ = true;
      enterMainView();
    }
    return;
  }
  // The element's own text names the function for the learner.
  if (!callOperation(this, eventId_ + QStringLiteral("_click")))
    showNotAvailable(eventValue_.isEmpty() ? eventId_ : eventValue_, this);
}

void MainForm::markMainViewEntered() {
  mainViewEntered_ = true;
  mainViewReady_ = true;
  emit mainViewShown();
}

void MainForm::setBookSelected(bool selected) {
  bookSelected_ = selected;
  links_.EnableLabel(QStringLiteral("sub-btDeleteBook"), selected);
}

int MainForm::WindowProc(int id) {
  QString op = menuCommandOperation(id);
  if (op.isEmpty()) return 0;
  QObject* target = programState().MainWindow ? programState().MainWindow.data() : this;
  if (!callOperation(target, op)) {
    for (const MenuItem& item : wordMenuItems() + treeMenuItems(mode_, true))
      if (item.id == id) showNotAvailable(item.text, this);
  }
  return 1;
}

void MainForm::popupTreeMenu(const QPoint& globalPos, bool bookSelected) {
  treeMenu_.clear();
  for (const MenuItem& item : treeMenuItems(mode_, bookSelected)) {
    int id = item.id;
    treeMenu_.addAction(item.text, this, [this, id] { WindowProc(id); });
  }
  treeMenu_.popup(globalPos);
}

QWidget* MainForm::practiceWindow() const {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("ChoiceQtForm")) return w;
  return nullptr;
}

void MainForm::btClose_click() {
  if (programState().PracticeOpen) {
    showMessage(QStringLiteral("您还有正在做的练习没有完成，此时不能退出系统。请先切换到练习窗口,完成练习"),
                MessageKind::Information, this);
    if (practiceWindow() != nullptr) btSwitch_click();
    return;
  }
  close();
}

void MainForm::closeEvent(QCloseEvent* e) {
  if (programState().PracticeOpen) {
    e->ignore();
    return;
  }
  e->accept();
}

void MainForm::btSwitch_click() {
  QWidget* w = practiceWindow();
  if (w == nullptr) {
    showMessage(QStringLiteral("现在没有正在做的练习。"), MessageKind::Information, this);
    return;
  }
  w->show();
  w->raise();
  w->activateWindow();
  hide();
}

void MainForm::btHelp_click() { openHelp(helpFile()); }

void MainForm::ChangeUser() {
  ProgramState& state = programState();
  QString old = state.LearnerName;
  QString name = runLoginDialog(old, this);
  if (name.isEmpty() || name == old) {
    state.LearnerName = old;
    return;
  }
  state.LearnerName = name;
  SaveUserSetting(QStringLiteral("UserName"), name);
  OpenLearnerFolder(state, [this](const QString& dir) { return runRecordDirDialog(dir, this); });
  wbContent->setElementText(QStringLiteral("lbUserName"), state.LearnerName);
  wbContent->setElementText(QStringLiteral("lbDataDir"), QDir::toNativeSeparators(shownDataDir(state)));
}

void MainForm::lkbChangeDataDir_click() {
  ProgramState& state = programState();
  destDir_.clear();
  runFolderChooser(this, false, QStringLiteral("请指定用于存放学习纪录的文件夹"), this);
  if (destDir_.isEmpty()) return;
  QString oldLearnerDir = state.LearnerDir;
  if (!ChangeDataDir(state, destDir_)) return;
  wbContent->setElementText(QStringLiteral("lbDataDir"), QDir::toNativeSeparators(state.DataDir));
  if (oldLearnerDir != state.LearnerDir &&
      showMessage(QStringLiteral("要将学习记录拷贝到新指定的文件夹吗？"), MessageKind::Question, this)) {
    CopyFolder(oldLearnerDir, state.LearnerDir);
  }
}

void MainForm::mouseMoveEvent(QMouseEvent* e) {
  buttons_.ClearCurButton();
  links_.ClearCurLink();
  QWidget::mouseMoveEvent(e);
}

// ---- building blocks

SkinImage* MainForm::addButton(QWidget* parent, const QString& tag, const QString& caption, QRect place) {
  auto* b = new SkinImage(parent, QStringLiteral("btFunction"), tag, caption);
  b->setGeometry(place);
  return b;
}

SkinLink* MainForm::addLink(QWidget* parent, const QString& tag, const QString& caption, QRect place) {
  auto* l = new SkinLink(parent, tag, caption);
  l->setGeometry(place);
  return l;
}

QLabel* MainForm::addLabel(QWidget* parent, const QString& name, const QString& text, QRect place) {
  return placeControl(new QLabel(text, parent), name, text, place);
}

QWidget* MainForm::addPanel(const QString& name, const QString& caption, QRect place, QWidget* parent) {
  auto* panel = new QLabel(parent != nullptr ? parent : this);
  panel->setObjectName(name);
  panel->setAccessibleName(caption);
  panel->setAccessibleDescription(name);
  panel->setGeometry(place);
  panel->setMouseTracking(true);
  panel->setAlignment(Qt::AlignLeft | Qt::AlignTop);  // a plain fill, shown unscaled and clipped
  panel->setStyleSheet(
      QStringLiteral("QLabel#%1 { background:#f7fafd; border:1px solid #b8c9dc; border-radius:4px; }").arg(name));
  return panel;
}

QTreeWidget* MainForm::addTree(QWidget* parent, const QString& name, const QString& caption, QRect place) {
  auto* tree = new QTreeWidget(parent);
  tree->setObjectName(name);
  tree->setAccessibleName(caption);
  tree->setAccessibleDescription(name);
  tree->setHeaderHidden(true);
  tree->setEditTriggers(QAbstractItemView::NoEditTriggers);  // no label editing
  tree->setGeometry(place);
  return tree;
}

HtmlView* MainForm::addHtmlView(const QString& name, const QString& caption, QRect place) {
  auto* view = new HtmlView(this);
  view->setObjectName(name);
  view->setAccessibleName(caption);
  view->setAccessibleDescription(name);
  view->setGeometry(place);
  return view;
}

QString MainForm::skinPicture(const QString& name) const {
  return findFileIgnoringCase(programState().SkinDir, QStringLiteral("grammarguideform/") + name);
}

void MainForm::setPanelPicture(QWidget* panel, const QString& picture) {
  QString path = skinPicture(picture);
  if (auto* label = qobject_cast<QLabel*>(panel); label != nullptr && !path.isEmpty()) {
    label->setPixmap(QPixmap(path));
    label->setStyleSheet(QString());
  }
}

void MainForm::moveUp(QWidget* w, int dy) {
  if (w != nullptr) w->move(w->x(), w->y() - dy);
}

void MainForm::shrink(QWidget* w, int dy) {
  if (w != nullptr) w->resize(w->width(), w->height() - dy);
}

void MainForm::shrinkPanelScaled(QWidget* panel, int dy) {
  if (panel == nullptr) return;
  int oldHeight = panel->height();
  int newHeight = oldHeight - dy;
  for (QWidget* child : panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    child->move(child->x(), child->y() * newHeight / oldHeight);
  }
  panel->resize(panel->width(), newHeight);
}

}  // namespace pellacor
