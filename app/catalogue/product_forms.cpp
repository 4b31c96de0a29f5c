/*
 * Builds the controls of the two main windows and decides how each enters its main view. Both
 * windows share one catalogue, built by buildCatalogue: a tree with a hint, school-level bars and
 * a legend, plus a question panel of commands, all hidden at first. GrammarGuideForm (mode 5) adds
 * a grammar directory panel, a title bar and a guide page loaded early, and selectFunction
 * switches between the grammar side and the catalogue, which occupy the same rectangles.
 * TolvexMainForm (mode 6) has only the catalogue. showMainWindow creates the window, runs
 * Form_Load, and then either enters search mode for a command-line launch or shows the window once
 * its start page arrives.
 */
#include "catalogue/product_forms.h"

#include <QFrame>

#include "catalogue/main_commands.h"
#include "forms/practice_launch.h"
#include "grammar/view/grammar_view.h"
#include "program/program_state.h"
#include "shell/messages.h"

namespace pellacor {
namespace {

// The catalogue panel (tree, hint, school levels, legend) and the question panel with the
// commands. Shared by both windows; only the places differ.
CataloguePanel buildCatalogue(
    MainForm* form, int mode, QRect catalogue, QRect question,
    const std::function<QWidget*(const QString&, const QString&, QRect, QWidget*)>& panel,
    const std::function<QLabel*(QWidget*, const QString&, const QString&, QRect)>& label,
    const std::function<SkinLink*(QWidget*, const QString&, const QString&, QRect)>& link,
    const std::function<QTreeWidget*(QWidget*, const QString&, const QString&, QRect)>& tree) {
  // The three lambdas passed in wrap the form's protected add* members, which lets this free
  // function create controls on either window.
  CataloguePanel c;
  c.piChoiceQt = panel(QStringLiteral("piChoiceQt"), QStringLiteral("题库目录"), catalogue, nullptr);
  int w = catalogue.width() - 20;
  label(c.piChoiceQt, QStringLiteral("lbQtTitle"), QStringLiteral("题库目录"), QRect(10, 2, w, 24))
      ->setStyleSheet(QStringLiteral("font-weight:bold; color:#1d3f6e;"));
  // The tree takes the panel height minus 230 px, which leaves room for the hint, the level rows
  // and the legend. For a 670 px panel the tree is 440 px, the hint starts at y 482, the level
  // rows run from 528 to 616, and the legend sits at 624.
  int treeHeight = catalogue.height() - 230;
  c.treeQuestion =
      tree(c.piChoiceQt, QStringLiteral("treeQuestion"), QStringLiteral("题库目录"), QRect(10, 36, w, treeHeight));
  c.treeQuestion->setContextMenuPolicy(Qt::CustomContextMenu);
  int y = 36 + treeHeight + 6;
  c.lbHint = label(c.piChoiceQt, QStringLiteral("lbHint"),
                   mode == 6 ? QStringLiteral("请在上面选一个题库或类别，再点右边的“练习”或“测验”。")
                             : QStringLiteral("请在上面选一个类别，再点右边的“专项练习”或“专项测验”。"),
                   QRect(10, y, w, 40));
  c.lbHint->setWordWrap(true);
  c.lbHint->setStyleSheet(QStringLiteral("color:#4a5a6a;"));
  // bottomControls gathers every control below the tree, so the small-screen layout can move all
  // of them up by the amount the tree shrinks.
  c.bottomControls << c.lbHint;
  y += 46;
  const QStringList levelNames{QStringLiteral("Xiaoxue"), QStringLiteral("Chuzhong"), QStringLiteral("Gaozhong"),
                               QStringLiteral("Daxue")};
  const QStringList levelTexts{QStringLiteral("小学"), QStringLiteral("初中"), QStringLiteral("高中"),
                               QStringLiteral("大学")};
  // All questions in the window's own colour (framed, so the empty bar shows), done in green,
  // wrong in red; the legend uses the same three.
  const QStringList barColours{QStringLiteral("palette(window); border:1px solid #808080"),
                               colorFromBgr(0x0000C000).name(), colorFromBgr(0x000000FF).name()};
  // Each school level takes one 22 px row. Its three bars overlap at x 56, start with zero width
  // and are named from the level and index, e.g. "piChuzhong(1)" for the second level's
  // right-count bar.
  for (int i = 0; i < 4; ++i, y += 22) {
    c.bottomControls << label(c.piChoiceQt, QStringLiteral("lb") + levelNames[i], levelTexts[i], QRect(10, y, 40, 18));
    for (int b = 0; b < 3; ++b) {
      // Filled by the catalogue with the counts of undone, right and wrong questions.
      QLabel* bar =
          label(c.piChoiceQt, QStringLiteral("pi%1(%2)").arg(levelNames[i]).arg(b), QString(), QRect(56, y + 4, 0, 10));
      bar->setStyleSheet(QStringLiteral("background:%1;").arg(barColours[b]));
      c.bottomControls << bar;
    }
  }
  y += 8;
  const QStringList hintNames{QStringLiteral("Undone"), QStringLiteral("Right"), QStringLiteral("Wrong")};
  const QStringList hintTexts{QStringLiteral("未做"), QStringLiteral("做对"), QStringLiteral("做错")};
  for (int i = 0; i < 3; ++i) {
    // The legend entries are 70 px apart: swatches at x 10, 80 and 150, each followed by its text
    // 18 px to the right. They reuse the bar colours in the same order.
    QLabel* swatch =
        label(c.piChoiceQt, QStringLiteral("pi%1Hint").arg(hintNames[i]), QString(), QRect(10 + i * 70, y + 4, 14, 10));
    swatch->setStyleSheet(QStringLiteral("background:%1;").arg(barColours[i]));
    c.bottomControls << swatch
                     << label(c.piChoiceQt, QStringLiteral("lb%1Hint").arg(hintNames[i]), hintTexts[i],
                              QRect(28 + i * 70, y, 48, 18));
  }

  c.piQuestion = panel(QStringLiteral("piQuestion"), QStringLiteral("题目练习"), question, nullptr);
  label(c.piQuestion, QStringLiteral("lbCurQt"), mode == 6 ? QStringLiteral("词汇练习") : QStringLiteral("题目练习"),
        QRect(20, 2, 400, 26))
      ->setStyleSheet(QStringLiteral("font-weight:bold; font-size:16px; color:#1d3f6e;"));
  QLabel* info =
      label(c.piQuestion, QStringLiteral("lbQtInfo"), QStringLiteral("请先在左边的题库目录里选择要练习的内容。"),
            QRect(20, 48, question.width() - 40, 44));
  info->setWordWrap(true);
  auto* line = new QFrame(c.piQuestion);
  line->setObjectName(QStringLiteral("Line1"));
  line->setFrameShape(QFrame::HLine);
  line->setStyleSheet(QStringLiteral("color:#b8c9dc;"));
  line->setGeometry(20, 100, question.width() - 40, 2);
  // The mode's commands are stacked 38 px apart from y 118, so the third one sits at y 194.
  const auto commands = panelCommands(mode);
  for (int i = 0; i < commands.size(); ++i) {
    SkinLink* l = link(c.piQuestion, commands[i].tag, commands[i].caption, QRect(36, 118 + i * 38, 200, 28));
    l->setStyleSheet(QStringLiteral("font-size:16px;"));
  }
  // Both panels start hidden; enterMainView or selectFunction shows them.
  c.piQuestion->hide();
  c.piChoiceQt->hide();
  // The tree reports positions relative to its viewport. The position is mapped to screen
  // coordinates and passed by name to popupTreeMenuAt, which adds the current bookSelected_ flag.
  QObject::connect(
      c.treeQuestion, &QWidget::customContextMenuRequested, form, [form, tree = c.treeQuestion](const QPoint& p) {
        QMetaObject::invokeMethod(form, "popupTreeMenuAt", Q_ARG(QPoint, tree->viewport()->mapToGlobal(p)));
      });
  return c;
}

// InitAllListBoxs fills the catalogue and, in mode 5, the article tree.
void fillCatalogue(MainForm* form) { callOperation(form, QStringLiteral("InitAllListBoxs")); }

}  // namespace

// ---- GrammarGuideForm

GrammarGuideForm::GrammarGuideForm(QWidget* parent) : MainForm(5, QStringLiteral("GrammarGuideForm"), parent) {}

// These adapters give buildCatalogue the same creation calls the rest of this method uses
// directly.
void GrammarGuideForm::buildControls() {
  auto panel = [this](const QString& n, const QString& c, QRect r, QWidget* p) { return addPanel(n, c, r, p); };
  auto label = [this](QWidget* p, const QString& n, const QString& t, QRect r) { return addLabel(p, n, t, r); };
  auto link = [this](QWidget* p, const QString& t, const QString& c, QRect r) { return addLink(p, t, c, r); };
  auto tree = [this](QWidget* p, const QString& n, const QString& c, QRect r) { return addTree(p, n, c, r); };

  // Function selector.
  for (auto [tag, tip, x] : {std::tuple{QStringLiteral("rbDir"), QStringLiteral("语法知识目录"), 12},
                             std::tuple{QStringLiteral("rbProblems"), QStringLiteral("查找"), 150}}) {
    // Both images join the group "ImgOpFunction", which opFunction_ collects as radio buttons
    // further down.
    auto* img = new SkinImage(this, QStringLiteral("ImgOpFunction"), tag, tip);
    img->setGeometry(x, 40, 130, 26);
    img->setEnabled(false);  // until the main view is entered
  }

  // Grammar directory panel.
  piDir = addPanel(QStringLiteral("piDir"), QStringLiteral("语法知识目录"), QRect(10, 72, 280, 670));
  // The start page view covers piDir until the main view is entered; in the other window it covers
  // the catalogue panel.
  panelArea_ = piDir;
  setPanelPicture(piDir, QStringLiteral("dirpanel.jpg"));
  teSearch = new QLineEdit(piDir);
  teSearch->setObjectName(QStringLiteral("teSearch"));
  teSearch->setAccessibleName(QStringLiteral("查找语法内容"));
  teSearch->setAccessibleDescription(QStringLiteral("teSearch"));
  teSearch->setPlaceholderText(QStringLiteral("输入要查找的词语"));
  teSearch->setGeometry(10, 10, 172, 28);
  addButton(piDir, QStringLiteral("btSearchInGrammar"), QStringLiteral("查找"), QRect(186, 11, 52, 26));
  addButton(piDir, QStringLiteral("btPanSearch"), QStringLiteral("在其它软件中查找单词用法"), QRect(242, 11, 26, 26));
  for (auto [tag, text, x] : {std::tuple{QStringLiteral("rbContent"), QStringLiteral("在内容中查"), 10},
                              std::tuple{QStringLiteral("rbDir"), QStringLiteral("在目录中查"), 126}}) {
    auto* img = new SkinImage(piDir, QStringLiteral("ImgOpSearchMode"), tag, QString());
    // The function selector has an "rbDir" too: these are told apart by their group.
    img->setObjectName(QStringLiteral("ImgOpSearchMode-") + tag);
    img->setAccessibleName(text);
    img->setAccessibleDescription(img->objectName());
    img->setGeometry(x, 44, 20, 22);
    addLabel(piDir, QStringLiteral("lbOpSearchMode-") + tag, text, QRect(x + 22, 44, 90, 22));
  }
  // The directory heading stays hidden while the start page shows; enterMainView reveals it.
  piDirHead = addPanel(QStringLiteral("piDirHead"), QStringLiteral("目录"), QRect(10, 72, 260, 28), piDir);
  addLabel(piDirHead, QStringLiteral("lbDirHead"), QStringLiteral("语法知识目录"), QRect(8, 2, 240, 24))
      ->setStyleSheet(QStringLiteral("font-weight:bold; color:#1d3f6e;"));
  piDirHead->hide();
  treeArticle = addTree(piDir, QStringLiteral("treeArticle"), QStringLiteral("语法知识目录"), QRect(10, 104, 260, 500));
  QLabel* searching =
      addLabel(piDir, QStringLiteral("lbSearching"), QStringLiteral("正在查找......"), QRect(10, 610, 120, 20));
  searching->hide();
  auto* progress = new QProgressBar(piDir);
  progress->setObjectName(QStringLiteral("pbSearch"));
  progress->setAccessibleName(QStringLiteral("查找进度"));
  progress->setGeometry(130, 612, 140, 16);
  progress->hide();
  SkinLink* removeBookmark = addLink(piDir, QStringLiteral("sub-btRemoveBookmark"),
                                     QStringLiteral("删除下方列表框中选中的标记"), QRect(10, 636, 260, 24));
  // These three sit below the article tree and are moved up with it on a small screen.
  dirBottom_ = {searching, progress, removeBookmark};

  // Grammar title bar and the grammar/search view.
  piGrammarTitle = addPanel(QStringLiteral("piGrammarTitle"), QStringLiteral("语法标题"), QRect(300, 72, 714, 40));
  addLabel(piGrammarTitle, QStringLiteral("lbCurContent"), QString(), QRect(10, 8, 330, 24))
      ->setStyleSheet(QStringLiteral("font-weight:bold; color:#1d3f6e;"));
  addLink(piGrammarTitle, QStringLiteral("sub-btItemPractice"), QStringLiteral("本项练习"), QRect(350, 9, 66, 22));
  addLink(piGrammarTitle, QStringLiteral("sub-btTypicalPractice"), QStringLiteral("典型例题"), QRect(424, 9, 66, 22));
  addLink(piGrammarTitle, QStringLiteral("sub-btSwitch"), QStringLiteral("转至练习"), QRect(360, 10, 80, 22));
  // Picture buttons of 26 x 26: page turning, then the page tools, at the bar's right end.
  const std::tuple<QString, QString, int> tools[] = {
      {QStringLiteral("btPrev"), QStringLiteral("上一篇"), 510},
      {QStringLiteral("btNext"), QStringLiteral("下一篇"), 540},
      {QStringLiteral("btMark"), QStringLiteral("标记"), 590},
      {QStringLiteral("btRemovePageMarks"), QStringLiteral("清除标记"), 620},
      {QStringLiteral("btSearchInPage"), QStringLiteral("页内查找"), 650},
      {QStringLiteral("btToTree"), QStringLiteral("返回目录"), 680}};
  // Each tool is 26 px wide at x 510 to 680, so the last one ends at 706, inside the 714 px bar.
  for (const auto& [tag, text, x] : tools) addButton(piGrammarTitle, tag, text, QRect(x, 7, 26, 26));
  wbSearch = addHtmlView(QStringLiteral("wbSearch"), QStringLiteral("语法内容"), QRect(300, 114, 714, 628));

  // The catalogue uses the same rectangles as piDir and the grammar area; selectFunction shows one
  // side and hides the other.
  cat_ = buildCatalogue(this, 5, QRect(10, 72, 280, 670), QRect(300, 72, 714, 670), panel, label, link, tree);
  buildDeleteBookControls();
  setPanelPicture(cat_.piChoiceQt, QStringLiteral("dirpanel.jpg"));
  setPanelPicture(cat_.piQuestion, QStringLiteral("qtpanel.jpg"));
  // The question panel sits where the grammar title bar is.
  cat_.piQuestion->move(piGrammarTitle->pos());

  opFunction_.InitInterface(QStringLiteral("GrammarGuideForm"));
  opFunction_.AddRadioButtons(this, QStringLiteral("ImgOpFunction"));
  opFunction_.SetPerButtonPictures(true);
  for (const QString& tag : {QStringLiteral("rbDir"), QStringLiteral("rbProblems")}) {
    // A tag with no matching button is skipped rather than connected.
    if (SkinImage* img = opFunction_.GetButton(tag)) {
      connect(img, &SkinImage::pressed, this, [this, tag] { selectFunction(tag); });
    }
  }
  if (auto* l = findChild<QLabel*>(QStringLiteral("lbCurContent"))) l->clear();
  opSearchMode_.InitInterface(QStringLiteral("GrammarGuideForm"));
  opSearchMode_.AddRadioButtons(this, QStringLiteral("ImgOpSearchMode"));
  // Searching in content is the initial search mode.
  opSearchMode_.SelectButton(QStringLiteral("rbContent"));
  // The content search reads the documents itself: this view only keeps the pane's place and is
  // never loaded, so it costs the browser nothing at start.
  wbSearch->hide();
  // The guide's page loads beside the start page, in the same page process, so it is there when
  // the learner enters the guide.
  guidePage_ = addHtmlView(QStringLiteral("wbGuidePage"), QStringLiteral("语法内容"), wbSearch->geometry());
  guidePage_->hide();
  guidePage_->load(HtmlView::localUrl(QStringLiteral("grammarguide/blank.htm")));
}

// Beside a selected book, where the chart of a chapter would be: a bin, a word on what deleting
// removes, and the button. Hidden until a book is selected.
void GrammarGuideForm::buildDeleteBookControls() {
  // The delete controls are placed from the hint's y, so they overlay the rows below it.
  const int y = cat_.lbHint->y();
  auto* bin = addLabel(cat_.piChoiceQt, QStringLiteral("imgDelete"), QString(), QRect(10, y + 2, 16, 16));
  bin->setAccessibleName(QStringLiteral("删除题库"));
  if (QString path = skinPicture(QStringLiteral("imgDelete.gif")); !path.isEmpty()) bin->setPixmap(QPixmap(path));
  QLabel* message = addLabel(cat_.piChoiceQt, QStringLiteral("lbDeleteMsg"),
                             QStringLiteral("选中的是您摘录的题库。删除它只删除这个摘录题库，原题不会被删除。"),
                             QRect(32, y, cat_.piChoiceQt->width() - 42, 40));
  message->setWordWrap(true);
  SkinImage* button =
      addButton(cat_.piChoiceQt, QStringLiteral("btDeleteBook"), QStringLiteral("删除题库"), QRect(32, y + 46, 88, 26));
  // They join bottomControls so the small-screen layout moves them together with the other
  // controls below the tree.
  for (QWidget* w : {static_cast<QWidget*>(bin), static_cast<QWidget*>(message), static_cast<QWidget*>(button)}) {
    w->hide();
    cat_.bottomControls << w;
  }
}

void GrammarGuideForm::setBookSelected(bool selected) {
  // The base call records the selection for the tree menu. This window also updates its link, its
  // button and the three controls found by name; any control that is not found is skipped.
  MainForm::setBookSelected(selected);
  if (SkinLink* link = links().GetLabel(QStringLiteral("sub-btDeleteBook"))) link->setVisible(selected);
  buttons().EnableButton(QStringLiteral("btDeleteBook"), selected);
  for (const char* name : {"btDeleteBook", "lbDeleteMsg", "imgDelete"})
    if (QWidget* w = cat_.piChoiceQt->findChild<QWidget*>(QLatin1String(name))) w->setVisible(selected);
}

// Tall controls lose kSmallScreenShrink pixels of height, and everything below the trees moves up
// by the same amount, so the gaps between them stay the same.
void GrammarGuideForm::applySmallScreenLayout() {
  setPanelPicture(piDir, QStringLiteral("smalldirpanel.jpg"));
  setPanelPicture(cat_.piChoiceQt, QStringLiteral("smalldirpanel.jpg"));
  setPanelPicture(cat_.piQuestion, QStringLiteral("smallqtpanel.jpg"));
  for (QWidget* w : {static_cast<QWidget*>(treeArticle), static_cast<QWidget*>(cat_.treeQuestion),
                     static_cast<QWidget*>(wbSearch), static_cast<QWidget*>(guidePage_), piDir, cat_.piChoiceQt})
    shrink(w, kSmallScreenShrink);
  for (QWidget* w : dirBottom_ + cat_.bottomControls) moveUp(w, kSmallScreenShrink);
  shrinkPanelScaled(cat_.piQuestion, kSmallScreenShrink);
}

void GrammarGuideForm::enterMainView() {
  // std::exchange hands over the preloaded guide page and sets guidePage_ to null, so a second
  // entry keeps the current view instead of placing the page again.
  if (guidePage_ != nullptr) replaceContentView(std::exchange(guidePage_, nullptr));
  fillCatalogue(this);
  // wbContent takes wbSearch's rectangle, which already includes any small-screen shrink applied
  // to wbSearch.
  wbContent->setGeometry(wbSearch->geometry());
  piDirHead->show();
  for (const QString& tag : {QStringLiteral("rbDir"), QStringLiteral("rbProblems")})
    opFunction_.EnableButton(tag, true);
  selectFunction(QStringLiteral("rbDir"));
  // The single-shot connection is made before the blank document loads, so a guideReady signal
  // raised by that load is still caught. markMainViewEntered waits for that signal.
  connect(
      grammarView(), &GrammarView::guideReady, this, [this] { markMainViewEntered(); }, Qt::SingleShotConnection);
  LoadBlankGrammarDocument();
}

// tag "rbDir" shows the grammar side; any other tag shows the catalogue. currentView_ becomes 1 or
// 2 to match.
void GrammarGuideForm::selectFunction(const QString& tag) {
  opFunction_.SelectButton1(tag);
  bool grammar = tag == QLatin1String("rbDir");
  piDir->setVisible(grammar);
  piGrammarTitle->setVisible(grammar);
  wbContent->setVisible(grammar);
  cat_.piChoiceQt->setVisible(!grammar);
  cat_.piQuestion->setVisible(!grammar);
  // The question panel shares its place with the grammar views, so it is raised to stay on top of
  // them.
  if (!grammar) cat_.piQuestion->raise();
  currentView_ = grammar ? 1 : 2;
  if (grammar) teSearch->setFocus();
}

// ---- TolvexMainForm

TolvexMainForm::TolvexMainForm(QWidget* parent) : MainForm(6, QStringLiteral("TolvexMainForm"), parent) {}

void TolvexMainForm::buildControls() {
  auto panel = [this](const QString& n, const QString& c, QRect r, QWidget* p) { return addPanel(n, c, r, p); };
  auto label = [this](QWidget* p, const QString& n, const QString& t, QRect r) { return addLabel(p, n, t, r); };
  auto link = [this](QWidget* p, const QString& t, const QString& c, QRect r) { return addLink(p, t, c, r); };
  auto tree = [this](QWidget* p, const QString& n, const QString& c, QRect r) { return addTree(p, n, c, r); };
  // Without a function selector row, both panels start at y 40 and are 702 px tall, so the tree
  // gets 472 px.
  cat_ = buildCatalogue(this, 6, QRect(10, 40, 280, 702), QRect(300, 40, 714, 702), panel, label, link, tree);
  panelArea_ = cat_.piChoiceQt;
  setPanelPicture(cat_.piChoiceQt, QStringLiteral("dirpanel.jpg"));
  setPanelPicture(cat_.piQuestion, QStringLiteral("qtpanel.jpg"));
  // CurQtLibFile and CurIdxFile start empty each time the controls are built.
  CurQtLibFile.clear();
  CurIdxFile.clear();
}

void TolvexMainForm::applySmallScreenLayout() {
  setPanelPicture(cat_.piChoiceQt, QStringLiteral("smalldirpanel.jpg"));
  setPanelPicture(cat_.piQuestion, QStringLiteral("smallqtpanel.jpg"));
  shrink(cat_.treeQuestion, kSmallScreenShrink);
  shrink(cat_.piChoiceQt, kSmallScreenShrink);
  for (QWidget* w : cat_.bottomControls) moveUp(w, kSmallScreenShrink);
  shrinkPanelScaled(cat_.piQuestion, kSmallScreenShrink);
}

// Nothing here loads asynchronously, so the main view is marked entered at once, after the start
// page view is hidden and the catalogue is shown.
void TolvexMainForm::enterMainView() {
  fillCatalogue(this);
  wbContent->hide();
  cat_.piQuestion->show();
  cat_.piChoiceQt->show();
  markMainViewEntered();
}

MainForm* showMainWindow(int mode) {
  // Any class name other than "TolvexMainForm" produces a GrammarGuideForm.
  MainForm* form = mainWindowClass(mode) == QLatin1String("TolvexMainForm") ? static_cast<MainForm*>(new TolvexMainForm)
                                                                            : new GrammarGuideForm;
  // The window is registered before Form_Load, so code run during loading can reach it through
  // programState().
  programState().MainWindow = form;
  tellLearnerOfRefusedFiles();
  form->Form_Load();
  // A mode 6 launch from the command line goes straight to ToSearchMode, called by name. No show
  // is connected on this path.
  if (mode == 6 && programState().LaunchOrigin == kFromCommandLine) {
    QMetaObject::invokeMethod(form, "ToSearchMode");
  } else {
    // Shown once its start page has loaded: the window has something to show, and its first
    // paint, long on the window's thread, no longer holds back the page's load.
    QObject::connect(form, &MainForm::startPageArrived, form, &QWidget::show, Qt::SingleShotConnection);
    // Practice preparation waits until the start page has loaded and the window has painted.
    QObject::connect(form, &MainForm::startPageLoaded, form, [form] { preparePracticeView(form); },
                     Qt::SingleShotConnection);
  }
  return form;
}

}  // namespace pellacor
