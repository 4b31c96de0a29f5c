// Skinned controls: picture buttons, radio and check-box images and link labels, the four
// helpers that manage them for a window, and the window set-up every window starts with.
#pragma once

#include <QColor>
#include <QLabel>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QVector>

namespace pellacor {

// The picture for a name: <window folder>/<name>.gif, .jpg, .bmp, then the same in "common";
// "nothing" when none exists.
QString findPicture(const QString& windowFolder, const QString& commonFolder, const QString& name);
inline const QString kNoPicture = QStringLiteral("nothing");

// An image control. `group` is the control array it belongs to ("btFunction", "ImgOpMode",
// "ImgCheckbox", ...), `tag` what it stands for. Without a picture it draws its caption, so a
// window stays usable when a skin lacks a picture.
class SkinImage : public QLabel {
  Q_OBJECT
 public:
  SkinImage(QWidget* parent, const QString& group, const QString& tag, const QString& caption = {});
  QString group() const { return group_; }
  QString tag() const { return tag_; }
  QString caption() const { return caption_; }
  void setPicture(const QString& path);  // "nothing" or a missing file keeps the current one
  bool hasPicture() const { return !picture_.isNull(); }
  // The state the drawn look shows when there is no picture: "", "-a", "-p", "-d", "-s", "-ds".
  void setState(const QString& suffix);
  QString state() const { return state_; }

 signals:
  void entered();
  void left();
  void pressed();
  void released();
  void clicked();

 protected:
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  QString group_, tag_, caption_, state_;
  QPixmap picture_;
  bool down_ = false;
};

// A link label ("lbLink") acting by its tag: "web-", "help-", "mail-" or "sub-".
class SkinLink : public QLabel {
  Q_OBJECT
 public:
  SkinLink(QWidget* parent, const QString& tag, const QString& caption);
  QString tag() const { return tag_; }

 signals:
  void entered();
  void left();
  void pressed();
  void released();

 protected:
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  QString tag_;
};

// Calls the operation `name` of a window by name; false when the window has none.
bool callOperation(QObject* form, const QString& name);
// A press on a control with this tag: calls tag + "_click", or says plainly that the function
// is not there yet.
void dispatchTag(QObject* form, const QString& tag, const QString& caption);

class CInterface {
 public:
  void InitInterface(QWidget* myform, const QString& szDir);
  void ButtonEnter(SkinImage* button);
  void ButtonDown(SkinImage* button);
  void ButtonUp(SkinImage* button);
  void ClearCurButton();
  void EnableButton(const QString& szTag, bool bEnabled);
  void DisableButton(const QString& szTag) { EnableButton(szTag, false); }
  SkinImage* GetButton(const QString& szTag) const;
  bool IsButtonEnabled(const QString& szTag) const;
  QString windowFolder() const { return folder_; }

 private:
  void show(SkinImage* b, const QString& suffix);
  QPointer<QWidget> form_;
  QString folder_;
  QVector<QPointer<SkinImage>> buttons_;
  QPointer<SkinImage> current_;
  QPointer<SkinImage> pressed_;  // moved by a press, put back on release
  QPoint pressedFrom_;
};

class CRadioGroup {
 public:
  void InitInterface(const QString& szDir);
  void AddRadioButtons(QWidget* myform, const QString& szGroupName);
  void SelectButton(const QString& szTag);
  void SelectButton1(const QString& szTag);
  // Pictures tag.bmp / tag-s.bmp from the window folder instead of the shared radio pictures.
  void SetPerButtonPictures(bool on);
  bool IsSelected(const QString& szTag) const;
  QString GetSelectedTag() const;
  void EnableButton(const QString& szTag, bool bEnabled);
  QLabel* GetLabel(const QString& szTag) const;
  SkinImage* GetButton(const QString& szTag) const;
  void ClearSelection();
  void HideAll();

 private:
  int indexOf(const QString& tag) const;
  void showState(int i);
  QPointer<QWidget> form_;
  QVector<QPointer<SkinImage>> images_;
  int selected_ = -1;
  QString labelName_, folder_, common_;
  bool perButton_ = false;
};

class CCheckboxGroup {
 public:
  void InitInterface(const QString& szDir);
  void AddCheckboxes(QWidget* myform);
  bool ChangeSelection(const QString& szTag);
  void SelectButton(const QString& szTag, bool nChecked);
  bool IsSelected(const QString& szTag) const;
  void EnableButton(const QString& szTag, bool bEnabled);
  QLabel* GetLabel(const QString& szTag) const;
  SkinImage* GetButton(const QString& szTag) const;
  void HideButton(const QString& szTag);

 private:
  int indexOf(const QString& tag) const;
  void showState(int i);
  QPointer<QWidget> form_;
  QVector<QPointer<SkinImage>> images_;
  QVector<bool> checked_;
  QString folder_, common_;
};

class CLinkGroup {
 public:
  void AddLinkLabels(QWidget* myform);
  void Init(QColor nActiveColor, QColor nDisabledColor, QColor nOriginalColor, int nStyle);
  void InitLabelHelpFile(const QString& szHelpFile) { helpFile_ = szHelpFile; }
  void ButtonEnter(SkinLink* link);
  void ButtonDown(SkinLink* link);
  void ButtonUp(SkinLink* link);
  void ClearCurLink();
  void ShowLabel(const QString& szTag);
  void HideLabel(const QString& szTag);
  void EnableLabel(const QString& szTag, bool bEnabled);
  SkinLink* GetLabel(const QString& szTag) const;

 private:
  void paint(SkinLink* link, bool hover);
  QPointer<QWidget> form_;
  QVector<QPointer<SkinLink>> links_;
  QColor active_ = Qt::red, disabled_ = QColor(0x40, 0x40, 0x40), original_ = Qt::blue;
  int style_ = 0;
  QString helpFile_;
  QPointer<SkinLink> current_;
};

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
void setSkinBackground(QWidget* myform, const QString& windowFolder, const QString& picture = QStringLiteral("background"));

}  // namespace pellacor
