/*
 * Tests the skin layer, which dresses a form's widgets with pictures from the skin folder and
 * routes their input to the form. findPicture and findFileIgnoringCase resolve picture files,
 * CInterface sizes and moves push buttons and calls slots it finds by name, and dispatchTag
 * reports tags that have no slot. CLinkGroup recolours text links, and CRadioGroup and
 * CCheckboxGroup keep selection state strings. Each test builds a Form that holds the controls,
 * with programState pointed at a TempInstall skin folder, then checks sizes, positions, state
 * strings, recorded slot calls or logged messages.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QPixmap>
#include <QTest>

#include "program/program_state.h"
#include "shell/skin.h"
#include "shell/tests/test_support.h"

namespace pellacor {
namespace {

using test::MessageLog;
using test::TempInstall;

// The invokable methods record each call, so a test can see which slot a control reached by its
// tag; the "_click" and "_Click" spellings are both present so both name lookups are exercised.
class Form : public QWidget {
  Q_OBJECT
 public:
  // Slot names appended in call order; tests compare the whole list or its last entry.
  QStringList calls;
  Q_INVOKABLE void btOk_click() { calls << QStringLiteral("btOk"); }
  Q_INVOKABLE void btImportQt_Click() { calls << QStringLiteral("btImportQt"); }
};

class SkinTest : public ::testing::Test {
 protected:
  // Creates the common folder and the per-window TestForm folder, the two places findPicture is
  // asked to search, under the SkinDir that CInterface and the groups read from programState.
  void SetUp() override {
    programState().InstallDir = install_.dir();
    programState().SkinDir = install_.path(QStringLiteral("grammarinterface"));
    QDir().mkpath(install_.path(QStringLiteral("grammarinterface/common")));
    QDir().mkpath(install_.path(QStringLiteral("grammarinterface/TestForm")));
  }
  // Always writes PNG data whatever extension rel carries, so a match depends on the file name
  // alone; ASSERT_TRUE here ends only this helper on failure, not the calling test.
  void picture(const QString& rel, QSize size = {20, 10}) const {
    QPixmap pix(size);
    pix.fill(Qt::red);
    ASSERT_TRUE(pix.save(install_.path(QStringLiteral("grammarinterface/") + rel), "PNG"));
  }
  TempInstall install_;
};

// The lookup is traced step by step: no file gives kNoPicture, a common file is found, then a
// window-folder file wins over it, and with both btOk.bmp and btOk.jpg in the window folder the
// .jpg is expected.
TEST_F(SkinTest, PicturesAreLookedUpInTheWindowFolderThenCommon) {
  QString win = install_.path(QStringLiteral("grammarinterface/TestForm"));
  QString common = install_.path(QStringLiteral("grammarinterface/common"));
  EXPECT_EQ(findPicture(win, common, QStringLiteral("btOk")), kNoPicture);
  picture(QStringLiteral("common/btOk.gif"));
  EXPECT_EQ(findPicture(win, common, QStringLiteral("btOk")), common + QStringLiteral("/btOk.gif"));
  picture(QStringLiteral("TestForm/btOk.bmp"));
  EXPECT_EQ(findPicture(win, common, QStringLiteral("btOk")), win + QStringLiteral("/btOk.bmp"));
  picture(QStringLiteral("TestForm/btOk.jpg"));
  EXPECT_EQ(findPicture(win, common, QStringLiteral("btOk")), win + QStringLiteral("/btOk.jpg"));
  // The name is given in a different case from the file on disk, and the result is the on-disk
  // spelling joined to the skin folder.
  EXPECT_EQ(findFileIgnoringCase(programState().SkinDir, QStringLiteral("testform/BTOK.JPG")),
            win + QStringLiteral("/btOk.jpg"));
}

// The 40x20 picture sets the button's size; with no pressed picture, ButtonDown shifts it by one
// pixel each way, (30,40) to (31,41), and ButtonUp puts it back.
TEST_F(SkinTest, ButtonWithoutPressedPictureMovesOnePixelAndBack) {
  picture(QStringLiteral("TestForm/btOk.gif"), {40, 20});
  Form form;
  auto* b = new SkinImage(&form, QStringLiteral("btFunction"), QStringLiteral("btOk"), QStringLiteral("确定"));
  b->move(30, 40);
  CInterface ui;
  ui.InitInterface(&form, QStringLiteral("TestForm"));
  EXPECT_EQ(b->size(), QSize(40, 20));
  ui.ButtonDown(b);
  EXPECT_EQ(b->pos(), QPoint(31, 41));
  ui.ButtonUp(b);
  EXPECT_EQ(b->pos(), QPoint(30, 40));
  EXPECT_EQ(b->accessibleName(), QStringLiteral("确定"));
  EXPECT_EQ(b->accessibleDescription(), QStringLiteral("btOk"));

  emit b->clicked();  // a click calls btOk_click by name
  EXPECT_EQ(form.calls, QStringList{QStringLiteral("btOk")});
  // A disabled button's state string is "-d", which is checked below.
  ui.EnableButton(QStringLiteral("btOk"), false);
  EXPECT_FALSE(ui.IsButtonEnabled(QStringLiteral("btOk")));
  EXPECT_EQ(b->state(), QStringLiteral("-d"));
}

// btImportQt reaches btImportQt_Click; btWordFreq has no slot, so exactly one message is logged
// and it carries the caption.
TEST_F(SkinTest, TagsDispatchByNameOrSayTheFunctionIsMissing) {
  Form form;
  MessageLog log;
  dispatchTag(&form, QStringLiteral("btImportQt"), QStringLiteral("添加题目"));  // "_Click" spelling too
  EXPECT_EQ(form.calls, QStringList{QStringLiteral("btImportQt")});
  dispatchTag(&form, QStringLiteral("btWordFreq"), QStringLiteral("词频统计"));
  ASSERT_EQ(log.texts.size(), 1);
  EXPECT_TRUE(log.texts[0].contains(QStringLiteral("词频统计")));

  // Pressing the link with tag "sub-btOk" calls btOk_click, so the "sub-" part of the tag is not
  // part of the slot name.
  auto* link = new SkinLink(&form, QStringLiteral("sub-btOk"), QStringLiteral("确定"));
  CLinkGroup links;
  links.AddLinkLabels(&form);
  // Only two of the colours are checked: hovering shows #ff0000 from the third argument, and
  // clearing the current link shows #0000ff from the first.
  links.Init(colorFromBgr(255), colorFromBgr(4210752), colorFromBgr(16711680), 1);
  emit link->pressed();
  EXPECT_EQ(form.calls.last(), QStringLiteral("btOk"));
  links.ButtonEnter(link);
  EXPECT_TRUE(link->styleSheet().contains(QLatin1String("#ff0000")));
  links.ClearCurLink();
  EXPECT_TRUE(link->styleSheet().contains(QLatin1String("#0000ff")));
}

TEST_F(SkinTest, SpaceReturnAndEnterPressLinksAndButtonsAsTheMouseDoes) {
  Form form;
  auto* link = new SkinLink(&form, QStringLiteral("sub-btOk"), QStringLiteral("确定"));
  auto* button = new SkinImage(&form, QStringLiteral("btFunction"), QStringLiteral("btOk"), QStringLiteral("确定"));
  QStringList seen;
  // Both controls report pressed and released through the common SkinControl signals; the button
  // also emits clicked after release.
  for (SkinControl* c : {static_cast<SkinControl*>(link), static_cast<SkinControl*>(button)}) {
    QObject::connect(c, &SkinControl::pressed, [&seen, c] { seen << c->tag() + QStringLiteral(" pressed"); });
    QObject::connect(c, &SkinControl::released, [&seen, c] { seen << c->tag() + QStringLiteral(" released"); });
  }
  QObject::connect(button, &SkinImage::clicked, [&seen] { seen << QStringLiteral("btOk clicked"); });
  for (Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
    seen.clear();
    QTest::keyClick(link, key);
    QTest::keyClick(button, key);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("sub-btOk pressed"), QStringLiteral("sub-btOk released"),
                                 QStringLiteral("btOk pressed"), QStringLiteral("btOk released"),
                                 QStringLiteral("btOk clicked")}))
        << key;
  }
  // A key outside Space, Return and Enter does nothing, and a disabled link ignores Space, so
  // nothing is recorded.
  seen.clear();
  QTest::keyClick(button, Qt::Key_A);
  link->setEnabled(false);
  QTest::keyClick(link, Qt::Key_Space);
  EXPECT_TRUE(seen.isEmpty());
}

// Each help name maps to help/<name without .chm>/htmlsrc/<page>.htm under the install: no page
// gives index.htm, and the page may come from the "::" part or from the second argument.
TEST_F(SkinTest, HelpNamesMapToTheShippedPages) {
  MessageLog log;  // nothing is installed, so each opening names the page it looked for
  openHelp(QStringLiteral("ovrelle.chm"));
  openHelp(QStringLiteral("ovrelle.chm::htmlsrc/ovrelle_manageuser.htm"));
  openHelp(QStringLiteral("plovik9.chm"), QStringLiteral("ovrelle_qtsearch"));
  ASSERT_EQ(log.texts.size(), 3);
  EXPECT_TRUE(log.texts[0].endsWith(install_.path(QStringLiteral("help/ovrelle/htmlsrc/index.htm"))));
  EXPECT_TRUE(log.texts[1].endsWith(install_.path(QStringLiteral("help/ovrelle/htmlsrc/ovrelle_manageuser.htm"))));
  EXPECT_TRUE(log.texts[2].endsWith(install_.path(QStringLiteral("help/plovik9/htmlsrc/ovrelle_qtsearch.htm"))));
}

// No button is selected at first; an unknown tag falls back to the first button added (rbA); the
// state strings are "-s" when selected and "-ds" when disabled and selected.
TEST_F(SkinTest, RadioGroupSelectsOneAndFallsBackToTheFirst) {
  Form form;
  for (const char* tag : {"rbA", "rbB", "rbC"}) new SkinImage(&form, QStringLiteral("ImgOpMode"), QLatin1String(tag));
  CRadioGroup group;
  group.InitInterface(QStringLiteral("TestForm"));
  group.AddRadioButtons(&form, QStringLiteral("ImgOpMode"));
  EXPECT_TRUE(group.GetSelectedTag().isEmpty());
  group.SelectButton(QStringLiteral("nothing-like-it"));
  EXPECT_EQ(group.GetSelectedTag(), QStringLiteral("rbA"));
  group.SelectButton(QStringLiteral("rbC"));
  EXPECT_TRUE(group.IsSelected(QStringLiteral("rbC")));
  EXPECT_FALSE(group.IsSelected(QStringLiteral("rbA")));
  EXPECT_EQ(group.GetButton(QStringLiteral("rbC"))->state(), QStringLiteral("-s"));
  group.EnableButton(QStringLiteral("rbC"), false);
  EXPECT_EQ(group.GetButton(QStringLiteral("rbC"))->state(), QStringLiteral("-ds"));
  // A press alone moves the selection, with no SelectButton call.
  emit group.GetButton(QStringLiteral("rbB"))->pressed();
  EXPECT_EQ(group.GetSelectedTag(), QStringLiteral("rbB"));
}

// ChangeSelection flips the checkbox and returns the new state: false, then true, then false
// again.
TEST_F(SkinTest, CheckboxesFlip) {
  Form form;
  new SkinImage(&form, QStringLiteral("ImgCheckbox"), QStringLiteral("ckA"));
  CCheckboxGroup group;
  group.InitInterface(QStringLiteral("TestForm"));
  group.AddCheckboxes(&form);
  EXPECT_FALSE(group.IsSelected(QStringLiteral("ckA")));
  EXPECT_TRUE(group.ChangeSelection(QStringLiteral("ckA")));
  EXPECT_FALSE(group.ChangeSelection(QStringLiteral("ckA")));
  group.SelectButton(QStringLiteral("ckA"), true);
  group.EnableButton(QStringLiteral("ckA"), false);
  EXPECT_EQ(group.GetButton(QStringLiteral("ckA"))->state(), QStringLiteral("-ds"));
}

}  // namespace
}  // namespace pellacor

#include "skin_test.moc"
