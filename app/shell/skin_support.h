// What every skinned window shares: its pictures, the call of an operation by its name, colours,
// help pages and the window set-up every window starts with.
#pragma once

#include <QColor>
#include <QString>

class QObject;
class QWidget;

namespace pellacor {

// The picture for a name: <window folder>/<name>.gif, .jpg, .bmp, then the same in "common";
// "nothing" when none exists.
QString findPicture(const QString& windowFolder, const QString& commonFolder, const QString& name);
inline const QString kNoPicture = QStringLiteral("nothing");

// The skin's folder of pictures shared by every window.
QString skinCommonFolder();

// Calls the operation `name` of a window by name; false when the window has none.
bool callOperation(QObject* form, const QString& name);
// A press on a control with this tag: calls tag + "_click", or says plainly that the function
// is not there yet.
void dispatchTag(QObject* form, const QString& tag, const QString& caption);

// A file under base whose relative path matches rel without regard to case (pictures are named
// as the windows load them, and folder spellings differ); "" when there is none.
QString findFileIgnoringCase(const QString& base, const QString& rel);

// Colours given as the numbers the windows use (0x00BBGGRR).
QColor colorFromBgr(unsigned value);

// The page of a help topic: "x.chm::htmlsrc/y.htm" is help/x/htmlsrc/y.htm under InstallDir; a
// topic may be given as "y" or "htmlsrc/y.htm".
QString helpPagePath(const QString& helpFile, const QString& topic = {});
// Opens a help topic in the desktop's browser.
void openHelp(const QString& helpFile, const QString& topic = {});
// Hands a local page to the desktop's browser; without one, tells the learner where the file is.
void openLocalPage(const QString& path, QWidget* parent = nullptr);

// Caption, frame, centring and dragging of a window. Main windows and the practice window get
// WindowTitle as caption, dialogs WindowTitle + "-Dialog".
void SetupWindow(QWidget* myform, bool bDialog);

// Centres a window on its screen (each half rounded down).
void centreOnScreen(QWidget* myform);

// The window's picture background (window folder "background.jpg", or a drawn panel).
void setSkinBackground(QWidget* myform, const QString& windowFolder,
                       const QString& picture = QStringLiteral("background"));

}  // namespace pellacor
