// Every help topic a window can open, asked for in both product folders as installed: the page
// must exist and reach the desktop's browser.
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <QUrl>

#include "catalogue/product_forms.h"
#include "forms/choice_qt_form.h"
#include "forms/practice_dialogs.h"
#include "program/program_state.h"
#include "shell/desktop_open.h"
#include "shell/dialogs.h"
#include "shell/tests/test_support.h"

namespace pellacor {
namespace {

// Stands in for the desktop's browser.
class Browser : public QObject {
  Q_OBJECT
 public:
  Browser() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
  ~Browser() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
  QStringList opened;
 public slots:
  void open(const QUrl& url) { opened << url.toLocalFile(); }
};

class HelpTopics : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    ProgramState& s = programState();
    saved_ = s;
    s.ProductMode = GetParam();
    QDir dist(QStringLiteral(PELLACOR_TEST_LIBDIR));
    dist.cdUp();
    s.InstallDir = dist.filePath(GetParam() == 5 ? QStringLiteral("halvery") : QStringLiteral("quenmoor"));
    s.SkinDir = s.InstallDir + QStringLiteral("/grammarinterface");
  }
  void TearDown() override { programState() = saved_; }

  // Runs a window's help command and checks what reached the browser.
  void expectHelp(QObject* window, const char* command) {
    test::MessageLog log;
    Browser browser;
    ASSERT_TRUE(QMetaObject::invokeMethod(window, command));
    EXPECT_TRUE(log.texts.isEmpty()) << window->objectName().toStdString() << ": " << log.texts.value(0).toStdString();
    ASSERT_EQ(browser.opened.size(), 1) << window->objectName().toStdString();
    EXPECT_TRUE(QFileInfo(browser.opened[0]).isFile()) << browser.opened[0].toStdString();
    EXPECT_TRUE(browser.opened[0].startsWith(programState().InstallDir + QStringLiteral("/help/")));
  }

 private:
  ProgramState saved_;
};

TEST_P(HelpTopics, EveryWindowsHelpPageExists) {
  std::unique_ptr<MainForm> main(GetParam() == 5 ? static_cast<MainForm*>(new GrammarGuideForm)
                                                 : static_cast<MainForm*>(new TolvexMainForm));
  expectHelp(main.get(), "btHelp_click");
  {
    auto* practice = new ChoiceQtForm;
    expectHelp(practice, "btWinHelp_click");
    practice->close();
  }
  QtFilterForm filter;
  expectHelp(&filter, "btHelp_click");
  DigestQtForm digest;
  expectHelp(&digest, "btHelp_click");
  RecordDirForm recordDir(QDir::tempPath());
  expectHelp(&recordDir, "btHelp_click");
}

// A desktop without a browser: the learner is told so and where the page is, never left with nothing.
TEST_P(HelpTopics, WithoutABrowserTheLearnerGetsThePagesPath) {
  QStringList tried;
  FileOpener previous = setFileOpener([&tried](const QString& path) {
    tried << path;
    return false;
  });
  std::unique_ptr<MainForm> main(GetParam() == 5 ? static_cast<MainForm*>(new GrammarGuideForm)
                                                 : static_cast<MainForm*>(new TolvexMainForm));
  test::MessageLog log;
  main->btHelp_click();
  setFileOpener(previous);
  ASSERT_EQ(tried.size(), 1);
  EXPECT_TRUE(QFileInfo(tried[0]).isFile()) << tried[0].toStdString();
  ASSERT_EQ(log.texts.size(), 1);
  EXPECT_TRUE(log.texts[0].contains(QStringLiteral("浏览器"))) << log.texts[0].toStdString();
  EXPECT_TRUE(log.texts[0].endsWith(QDir::toNativeSeparators(tried[0]))) << log.texts[0].toStdString();
}

// Pressing the practice window's help button leaves it where the window laid it out.
TEST_P(HelpTopics, ThePracticeHelpButtonStaysInPlace) {
  auto* practice = new ChoiceQtForm;
  practice->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(practice));
  auto* help = practice->findChild<SkinImage*>(QStringLiteral("btWinHelp"));
  ASSERT_NE(help, nullptr);
  const QPoint place = help->pos();
  EXPECT_EQ(place, QPoint(practice->width() - 196, 4));
  Browser browser;
  QTest::mousePress(help, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseRelease(help, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(help->pos(), place);
  practice->close();
}

INSTANTIATE_TEST_SUITE_P(BothProducts, HelpTopics, ::testing::Values(5, 6));

}  // namespace
}  // namespace pellacor

#include "help_test.moc"
