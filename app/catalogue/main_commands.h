// What the main windows' controls and menu commands call, as plain tables: the windows only
// build controls from them and dispatch by name.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

namespace pellacor {

struct MainCommand {
  QString tag;      // the control's tag: "btClose" or "sub-btChapterPractice"
  QString caption;  // what the learner reads (and hears)
};

// The link commands of the catalogue and question panels of a product.
QVector<MainCommand> panelCommands(int mode);

// Menu command ids and the operation of MainWindow each one calls; "" for other ids.
enum MenuCommand {
  kCmdRevArov = 23044,
  kCmdSenthra = 23045,
  kCmdMarel = 23046,
  kCmdPractice = 23050,
  kCmdTest = 23051,
  kCmdDeleteBook = 23052,
  kCmdDeleteRecord = 23053,
};
QString menuCommandOperation(int id);

struct MenuItem {
  int id;
  QString text;
};
QVector<MenuItem> wordMenuItems();
// The tree menu; "删除题库" only while a book is selected.
QVector<MenuItem> treeMenuItems(int mode, bool bookSelected);

// The start-page elements "lkb..." that act in a mode (empty: all of them); the others are
// hidden. The learner management is reachable in both products.
QStringList startPageArmedIds(int mode);

// The body shown as the start page. The page's own text when it is sound (readable, valid UTF-8
// or GBK, holding the start link); otherwise a built-in page with the start link and the learner
// links, and `problem` says which file (or address) is damaged. `bytes` is null when the page
// could not be read at all.
struct StartPageBody {
  QString html;
  QString problem;
};
StartPageBody startPageBody(const QByteArray* bytes, const QString& source);

// "Version: 1.10" for product code 110.
QString versionLabel(const QString& productCode);

// The small-screen layout applies below this screen height.
constexpr int kSmallScreenLimit = 700;
constexpr int kSmallScreenShrink = 168;
inline bool useSmallScreenLayout(int screenHeight) { return screenHeight < kSmallScreenLimit; }

}  // namespace pellacor
