/*
 * Supplies skinned window parts: SkinImage, which shows a skin picture or paints a fallback
 * button, radio box or check box, and SkinLink text links. It also supplies the helper classes
 * that collect a window's children by type and group and wire up their signals. Each helper swaps
 * pictures by adding a state suffix to the image's tag ("-a" hover, "-p" pressed, "-d" disabled,
 * "-s" selected). findPicture looks for that name in the window's skin folder first, then in the
 * common folder. A button or "sub-" link click is routed by name to the window's meta-object
 * method "<tag>_click". The window helpers make windows frameless, draggable by their caption band
 * and centred, and give them a background, while the help helpers map help references to local
 * HTML pages.
 */
#include "shell/skin.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QUrl>
#include <QWindow>
#include <functional>

#include "shell/messages.h"
#include "program/program_state.h"

namespace pellacor {

QString findPicture(const QString& windowFolder, const QString& commonFolder, const QString& name) {
  for (const QString& folder : {windowFolder, commonFolder}) {
    for (const char* ext : {".gif", ".jpg", ".bmp"}) {
      QString path = joinPath(folder, name + QLatin1String(ext));
      if (QFileInfo::exists(path)) return path;
    }
  }
  return kNoPicture;
}

namespace {

// Runs its action on each mouse press of the watched object and returns false, so the object still
// handles the press itself.
class PressForwarder : public QObject {
 public:
  PressForwarder(QObject* parent, std::function<void()> action) : QObject(parent), action_(std::move(action)) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonPress) action_();
    return false;
  }

 private:
  std::function<void()> action_;
};

}  // namespace

static QString commonFolder() { return joinPath(programState().SkinDir, QStringLiteral("common")); }

// ---- SkinImage

SkinImage::SkinImage(QWidget* parent, const QString& group, const QString& tag, const QString& caption)
    : QLabel(parent), group_(group), tag_(tag), caption_(caption) {
  // The object name is the tag, so a window can find the image with findChild by its tag.
  setObjectName(tag);
  setAccessibleName(caption.isEmpty() ? tag : caption);
  setAccessibleDescription(tag);
  setToolTip(caption);
  // Strong focus lets Tab reach the image, so keyPressEvent can turn Space and Enter into clicks.
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setCursor(Qt::PointingHandCursor);
}

// The marker or an unloadable file leaves the current picture in place, so a missing state picture
// keeps the previous look.
void SkinImage::setPicture(const QString& path) {
  if (path == kNoPicture) return;
  QPixmap pix(path);
  if (pix.isNull()) return;
  picture_ = pix;
  setPixmap(pix);
  // A button takes its picture's size; radio and check-box images keep their row and centre it.
  if (group_ == QLatin1String("btFunction")) resize(pix.size());
  else setAlignment(Qt::AlignCenter);
}

// Only records the suffix and schedules a repaint; the painted fallback reads state_ to choose its
// look.
void SkinImage::setState(const QString& suffix) {
  state_ = suffix;
  update();
}

void SkinImage::enterEvent(QEnterEvent* e) {
  emit entered();
  QLabel::enterEvent(e);
}
void SkinImage::leaveEvent(QEvent* e) {
  emit left();
  QLabel::leaveEvent(e);
}
void SkinImage::mouseMoveEvent(QMouseEvent* e) { QLabel::mouseMoveEvent(e); }
void SkinImage::mousePressEvent(QMouseEvent* e) {
  // Only a left press on an enabled image counts, and down_ records it so that a release is
  // reported only after a press on this image.
  if (e->button() != Qt::LeftButton || !isEnabled()) return;
  down_ = true;
  emit pressed();
}
void SkinImage::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !down_) return;
  down_ = false;
  emit released();
  // released is always sent after a recorded press, but clicked is sent only when the pointer is
  // still inside the image and the image is still enabled.
  if (isEnabled() && rect().contains(e->position().toPoint())) emit clicked();
}
void SkinImage::keyPressEvent(QKeyEvent* e) {
  // Space, Return and Enter on an enabled image send the full pressed, released and clicked
  // sequence at once.
  if ((e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && isEnabled()) {
    emit pressed();
    emit released();
    emit clicked();
    return;
  }
  QLabel::keyPressEvent(e);
}

void SkinImage::paintEvent(QPaintEvent* e) {
  if (hasPicture()) {
    QLabel::paintEvent(e);
    return;
  }
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The "d" test covers both "-d" and "-ds", and the "s" test covers both "-s" and "-ds".
  bool disabled = !isEnabled() || state_.contains(QLatin1String("d"));
  bool selected = state_.endsWith(QLatin1String("s"));
  QColor ink = disabled ? QColor(0x9a, 0xa3, 0xad) : QColor(0x1d, 0x3f, 0x6e);
  if (group_ == QLatin1String("ImgOpMode") || group_ == QLatin1String("ImgOpFunction") ||
      group_ == QLatin1String("ImgOpSearchMode") || group_ == QLatin1String("ImgCheckbox")) {
    // A 14-pixel box two pixels from the left, centred vertically: a height of 20 puts its top at
    // y=3.
    QRectF box(2, (height() - 14) / 2.0, 14, 14);
    p.setPen(QPen(ink, 1.5));
    p.setBrush(Qt::white);
    if (group_ == QLatin1String("ImgCheckbox")) {
      p.drawRoundedRect(box, 2, 2);
      if (selected) {
        // Two strokes form a tick mark inside the box.
        p.drawLine(QPointF(box.left() + 3, box.center().y()), QPointF(box.left() + 6, box.bottom() - 3));
        p.drawLine(QPointF(box.left() + 6, box.bottom() - 3), QPointF(box.right() - 2, box.top() + 3));
      }
    } else {
      p.drawEllipse(box);
      if (selected) {
        p.setBrush(ink);
        // The inner dot is the box shrunk by 4 on each side, a 6×6 circle.
        p.drawEllipse(box.adjusted(4, 4, -4, -4));
      }
    }
    // The caption starts at x=22, to the right of the box, and is drawn only when the widget is
    // wider than that.
    if (width() > 22 && !caption_.isEmpty()) {
      p.setPen(ink);
      p.drawText(rect().adjusted(22, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, caption_);
    }
    return;
  }
  // Face colour by state: "-p" (pressed) is darkest, "-a" (hover) lighter, disabled grey, and
  // anything else the normal blue.
  QColor face = state_ == QLatin1String("-p") ? QColor(0x2b, 0x5c, 0x9e)
                : state_ == QLatin1String("-a") ? QColor(0x4a, 0x86, 0xc8)
                : disabled                       ? QColor(0xd5, 0xdb, 0xe2)
                                                 : QColor(0x3b, 0x74, 0xb5);
  p.setPen(Qt::NoPen);
  p.setBrush(face);
  p.drawRoundedRect(rect().adjusted(1, 1, -1, -1), 4, 4);
  p.setPen(disabled ? QColor(0x8a, 0x93, 0x9d) : Qt::white);
  QString text = caption_.isEmpty() ? tag_ : caption_;
  p.drawText(rect(), Qt::AlignCenter, text);
  // A dotted inner ring marks keyboard focus, since the painted face has no other focus cue.
  if (hasFocus()) {
    p.setPen(QPen(Qt::white, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(rect().adjusted(3, 3, -3, -3), 3, 3);
  }
}

// ---- SkinLink

SkinLink::SkinLink(QWidget* parent, const QString& tag, const QString& caption) : QLabel(caption, parent), tag_(tag) {
  setObjectName(tag);
  setAccessibleName(caption);
  setAccessibleDescription(tag);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setCursor(Qt::PointingHandCursor);
}
void SkinLink::enterEvent(QEnterEvent* e) {
  emit entered();
  QLabel::enterEvent(e);
}
void SkinLink::leaveEvent(QEvent* e) {
  emit left();
  QLabel::leaveEvent(e);
}
void SkinLink::mousePressEvent(QMouseEvent* e) {
  // Only left presses on an enabled link emit pressed.
  if (e->button() == Qt::LeftButton && isEnabled()) emit pressed();
}
void SkinLink::mouseReleaseEvent(QMouseEvent* e) {
  // A left release always emits released, with no check of the enabled state or of an earlier
  // press.
  if (e->button() == Qt::LeftButton) emit released();
}
void SkinLink::keyPressEvent(QKeyEvent* e) {
  // Keyboard activation sends pressed and released; links have no clicked signal, and CLinkGroup
  // acts on pressed.
  if ((e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && isEnabled()) {
    emit pressed();
    emit released();
    return;
  }
  QLabel::keyPressEvent(e);
}

// ---- calling by name

bool callOperation(QObject* form, const QString& name) {
  // A null form finds nothing and returns false.
  if (form == nullptr) return false;
  const QMetaObject* meta = form->metaObject();
  // From the most derived class down, so a window's own operation wins over its base's.
  for (int i = meta->methodCount() - 1; i >= 0; --i) {
    QMetaMethod m = meta->method(i);
    // Names are compared case-insensitively, so "btOk_click" finds a method named "btOK_Click".
    // Only methods without parameters qualify, and the result is that of invoke.
    if (m.parameterCount() == 0 && QString::fromLatin1(m.name()).compare(name, Qt::CaseInsensitive) == 0) {
      return m.invoke(form, Qt::DirectConnection);
    }
  }
  return false;
}

void dispatchTag(QObject* form, const QString& tag, const QString& caption) {
  // The tag "btSave" calls btSave_click on the form; when there is no such method, a not-available
  // message names the caption, or the tag when the caption is empty.
  if (callOperation(form, tag + QStringLiteral("_click"))) return;
  // The form is passed as the message's parent only when it is a widget; otherwise the cast gives
  // null.
  showNotAvailable(caption.isEmpty() ? tag : caption, qobject_cast<QWidget*>(form));
}

// ---- CInterface

void CInterface::InitInterface(QWidget* myform, const QString& szDir) {
  // Records the window and rebuilds the button list from scratch, so calling it again does not
  // duplicate entries in buttons_.
  form_ = myform;
  folder_ = joinPath(programState().SkinDir, szDir);
  buttons_.clear();
  const auto images = myform->findChildren<SkinImage*>();
  SkinImage* firstWinButton = nullptr;
  for (SkinImage* b : images) {
    // Check-box images get the common checkbox.gif here, before the group filter below skips them.
    if (b->group() == QLatin1String("ImgCheckbox")) b->setPicture(joinPath(commonFolder(), QStringLiteral("checkbox.gif")));
    if (b->group() != QLatin1String("btFunction")) continue;
    // Of the maximise and restore buttons, whichever comes first in findChildren order keeps its
    // place, and the other is moved onto it.
    if (b->tag() == QLatin1String("btWinMax") || b->tag() == QLatin1String("btWinNormal")) {
      if (firstWinButton != nullptr) b->move(firstWinButton->pos());  // the two share one place
      else firstWinButton = b;
    }
    buttons_ << b;
    // Each button starts with its plain picture: tag with no suffix.
    show(b, QString());
    QObject::connect(b, &SkinImage::entered, [this, b] { ButtonEnter(b); });
    // Leaving a button clears it too: the pointer can leave the window without crossing its background.
    QObject::connect(b, &SkinImage::left, [this, b] {
      if (current_ == b) ClearCurButton();
    });
    QObject::connect(b, &SkinImage::pressed, [this, b] { ButtonDown(b); });
    QObject::connect(b, &SkinImage::released, [this, b] { ButtonUp(b); });
    // The form is the connection's context object, so clicks stop being dispatched once the form
    // is destroyed.
    QObject::connect(b, &SkinImage::clicked, myform, [myform, b] { dispatchTag(myform, b->tag(), b->caption()); });
  }
}

// For tag "btOk" and suffix "-a", findPicture looks for btOk-a.* in the window folder, then the
// common folder. If it finds none, setPicture keeps the current picture while the state is still
// updated.
void CInterface::show(SkinImage* b, const QString& suffix) {
  b->setState(suffix);
  b->setPicture(findPicture(folder_, commonFolder(), b->tag() + suffix));
}

// Only one button is hovered at a time; a disabled button becomes current but keeps its look.
void CInterface::ButtonEnter(SkinImage* button) {
  if (current_ == button) return;
  ClearCurButton();
  current_ = button;
  if (button->isEnabled()) show(button, QStringLiteral("-a"));
}

void CInterface::ButtonDown(SkinImage* button) {
  // Shows "-p" when a pressed picture exists, or when the button is painted without a picture,
  // since the painted face has its own pressed colour.
  if (findPicture(folder_, commonFolder(), button->tag() + QStringLiteral("-p")) != kNoPicture || !button->hasPicture()) {
    show(button, QStringLiteral("-p"));
  } else if (pressed_ != button) {
    // No pressed picture: the image moves, from where it stands now (windows lay their buttons
    // out after this group was made).
    pressed_ = button;
    pressedFrom_ = button->pos();
    // The button is nudged one pixel down and to the right. The pressed_ check keeps a second
    // press from moving it again before the release.
    button->move(pressedFrom_ + QPoint(1, 1));
  }
}

void CInterface::ButtonUp(SkinImage* button) {
  // After a release the button shows hover if the pointer is still on it, otherwise its plain
  // picture, and a nudged button returns to where it was.
  show(button, button == current_ ? QStringLiteral("-a") : QString());
  if (pressed_ == button) button->move(pressedFrom_);
  pressed_ = nullptr;
}

void CInterface::ClearCurButton() {
  // The button that loses hover goes back to its plain picture, or to "-d" when disabled.
  if (current_) show(current_, current_->isEnabled() ? QString() : QStringLiteral("-d"));
  current_ = nullptr;
}

void CInterface::EnableButton(const QString& szTag, bool bEnabled) {
  if (SkinImage* b = GetButton(szTag)) {
    b->setEnabled(bEnabled);
    // Enabling shows the plain picture, and disabling shows "-d".
    show(b, bEnabled ? QString() : QStringLiteral("-d"));
  }
}

SkinImage* CInterface::GetButton(const QString& szTag) const {
  for (const auto& b : buttons_)
    if (b && b->tag() == szTag) return b;
  return nullptr;
}

bool CInterface::IsButtonEnabled(const QString& szTag) const {
  SkinImage* b = GetButton(szTag);
  // An unknown tag counts as disabled.
  return b != nullptr && b->isEnabled();
}

// ---- CRadioGroup

void CRadioGroup::InitInterface(const QString& szDir) {
  // Must run before AddRadioButtons, whose first showState calls read these folders.
  folder_ = joinPath(programState().SkinDir, szDir);
  common_ = commonFolder();
}

void CRadioGroup::AddRadioButtons(QWidget* myform, const QString& szGroupName) {
  form_ = myform;
  // Group "ImgOpMode" gives label prefix "lbOpMode"; labels are found as "<prefix>-<tag>".
  labelName_ = QStringLiteral("lb") + szGroupName.mid(3);
  images_.clear();
  selected_ = -1;
  for (SkinImage* img : myform->findChildren<SkinImage*>()) {
    if (img->group() != szGroupName) continue;
    images_ << img;
    // Shown while selected_ is still -1, so every image starts unselected.
    showState(images_.size() - 1);
    QObject::connect(img, &SkinImage::pressed, [this, img] { SelectButton(img->tag()); });
    if (QLabel* label = GetLabel(img->tag())) {
      // A press on the label selects like a press on the image.
      label->installEventFilter(new PressForwarder(label, [this, img] { SelectButton(img->tag()); }));
    }
  }
}

// Position of the picture with this tag in a group, or -1.
static int indexOfTag(const QVector<QPointer<SkinImage>>& images, const QString& tag) {
  // Destroyed entries are skipped, and the first image with the tag wins.
  for (int i = 0; i < images.size(); ++i)
    if (images[i] && images[i]->tag() == tag) return i;
  return -1;
}

int CRadioGroup::indexOf(const QString& tag) const { return indexOfTag(images_, tag); }

void CRadioGroup::showState(int i) {
  SkinImage* img = images_.value(i);
  if (!img) return;
  bool sel = i == selected_;
  bool on = img->isEnabled();
  // Enabled and unselected gives "", selected "-s", disabled "-d", disabled and selected "-ds";
  // the shared pictures are radio.*, radio-s.* and so on.
  QString suffix = on ? (sel ? QStringLiteral("-s") : QString()) : (sel ? QStringLiteral("-ds") : QStringLiteral("-d"));
  img->setState(suffix);
  if (perButton_) {
    // Per-button pictures have no disabled state: the selected or normal picture is kept.
    img->setPicture(findPicture(folder_, folder_, img->tag() + (sel ? QStringLiteral("-s") : QString())));
  } else {
    img->setPicture(findPicture(common_, common_, QStringLiteral("radio") + suffix));
  }
  img->setAccessibleName(img->caption() + (sel ? QStringLiteral("（已选）") : QString()));
}

void CRadioGroup::SelectButton(const QString& szTag) {
  int i = indexOf(szTag);
  // An unknown tag selects the first image whenever the group has any images.
  if (i < 0) i = images_.isEmpty() ? -1 : 0;
  // Selecting the current image again does nothing.
  if (i < 0 || i == selected_) return;
  int old = selected_;
  selected_ = i;
  // With old at -1, showState returns at once, so only the new selection is drawn.
  showState(old);
  showState(i);
}

void CRadioGroup::SelectButton1(const QString& szTag) {
  SetPerButtonPictures(true);
  SelectButton(szTag);
}

void CRadioGroup::SetPerButtonPictures(bool on) {
  perButton_ = on;
  for (int i = 0; i < images_.size(); ++i) showState(i);
}

bool CRadioGroup::IsSelected(const QString& szTag) const { return selected_ >= 0 && indexOf(szTag) == selected_; }

// Empty when nothing is selected or the selected image has been destroyed.
QString CRadioGroup::GetSelectedTag() const { return selected_ >= 0 && images_[selected_] ? images_[selected_]->tag() : QString(); }

void CRadioGroup::EnableButton(const QString& szTag, bool bEnabled) {
  int i = indexOf(szTag);
  if (i < 0) return;
  // The entry at i is non-null here, because indexOf skips destroyed entries.
  images_[i]->setEnabled(bEnabled);
  if (QLabel* l = GetLabel(szTag)) l->setEnabled(bEnabled);
  showState(i);
}

QLabel* CRadioGroup::GetLabel(const QString& szTag) const {
  return form_ ? form_->findChild<QLabel*>(labelName_ + QLatin1Char('-') + szTag) : nullptr;
}

SkinImage* CRadioGroup::GetButton(const QString& szTag) const {
  int i = indexOf(szTag);
  return i >= 0 ? images_[i].data() : nullptr;
}

void CRadioGroup::ClearSelection() {
  int old = selected_;
  // Redraws only the image that was selected.
  selected_ = -1;
  showState(old);
}

void CRadioGroup::HideAll() {
  for (const auto& img : images_) {
    if (!img) continue;
    img->hide();
    // Each image's companion label is hidden with it.
    if (QLabel* l = GetLabel(img->tag())) l->hide();
  }
}

// ---- CCheckboxGroup

void CCheckboxGroup::InitInterface(const QString& szDir) {
  folder_ = joinPath(programState().SkinDir, szDir);
  common_ = commonFolder();
}

// images_ and checked_ are parallel lists with one entry per image of group "ImgCheckbox", and
// every box starts unchecked.
void CCheckboxGroup::AddCheckboxes(QWidget* myform) {
  form_ = myform;
  images_.clear();
  checked_.clear();
  for (SkinImage* img : myform->findChildren<SkinImage*>()) {
    if (img->group() != QLatin1String("ImgCheckbox")) continue;
    images_ << img;
    checked_ << false;
    showState(images_.size() - 1);
  }
}

int CCheckboxGroup::indexOf(const QString& tag) const { return indexOfTag(images_, tag); }

void CCheckboxGroup::showState(int i) {
  SkinImage* img = images_.value(i);
  if (!img) return;
  bool on = img->isEnabled();
  bool sel = checked_[i];
  // The window's own picture is tag.* or tag-s.* from the window folder.
  QString own = findPicture(folder_, folder_, img->tag() + (sel ? QStringLiteral("-s") : QString()));
  // Suffix: enabled "" or "-s"; disabled "-d" or "-d-s", which the next line rewrites to "-ds" so
  // that it matches the radio naming.
  QString suffix = QString(on ? QString() : QStringLiteral("-d")) + (sel ? QStringLiteral("-s") : QString());
  if (suffix == QLatin1String("-d-s")) suffix = QStringLiteral("-ds");
  img->setState(suffix);
  // The window's own picture is used only for an enabled box and only when it is a .bmp. Otherwise
  // the shared checkbox picture with the suffix is used, so disabled boxes always look the same.
  img->setPicture(on && own.endsWith(QLatin1String(".bmp")) ? own
                                                           : findPicture(common_, common_, QStringLiteral("checkbox") + suffix));
  img->setAccessibleName(img->caption() + (sel ? QStringLiteral("（已选）") : QString()));
}

// Flips the box and returns its new state; an unknown tag changes nothing and returns false.
bool CCheckboxGroup::ChangeSelection(const QString& szTag) {
  int i = indexOf(szTag);
  if (i < 0) return false;
  checked_[i] = !checked_[i];
  showState(i);
  return checked_[i];
}

void CCheckboxGroup::SelectButton(const QString& szTag, bool nChecked) {
  int i = indexOf(szTag);
  if (i < 0) return;
  checked_[i] = nChecked;
  showState(i);
}

bool CCheckboxGroup::IsSelected(const QString& szTag) const {
  int i = indexOf(szTag);
  return i >= 0 && checked_[i];
}

void CCheckboxGroup::EnableButton(const QString& szTag, bool bEnabled) {
  int i = indexOf(szTag);
  if (i < 0) return;
  images_[i]->setEnabled(bEnabled);
  showState(i);
}

QLabel* CCheckboxGroup::GetLabel(const QString& szTag) const {
  // Unlike radio groups, the label prefix is fixed: the label of tag "x" is "lbCheckbox-x".
  return form_ ? form_->findChild<QLabel*>(QStringLiteral("lbCheckbox-") + szTag) : nullptr;
}

SkinImage* CCheckboxGroup::GetButton(const QString& szTag) const {
  int i = indexOf(szTag);
  return i >= 0 ? images_[i].data() : nullptr;
}

void CCheckboxGroup::HideButton(const QString& szTag) {
  if (SkinImage* b = GetButton(szTag)) b->hide();
  if (QLabel* l = GetLabel(szTag)) l->hide();
}

// ---- CLinkGroup

QString findFileIgnoringCase(const QString& base, const QString& rel) {
  // The path is matched one segment at a time. "Help/Index.htm" can find "help/INDEX.HTM": each
  // directory entry that matches the first segment is tried in list order, and the function
  // recurses on the rest.
  QString first = rel.section(QLatin1Char('/'), 0, 0);
  QString rest = rel.section(QLatin1Char('/'), 1);
  const auto entries = QDir(base).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
  for (const QString& e : entries) {
    if (e.compare(first, Qt::CaseInsensitive) != 0) continue;
    QString path = joinPath(base, e);
    if (rest.isEmpty()) {
      // Only a file satisfies the last segment, and a directory of that name is passed over.
      if (QFileInfo(path).isFile()) return path;
    } else if (QString found = findFileIgnoringCase(path, rest); !found.isEmpty()) {
      return found;
    }
  }
  // An empty result means no entry matched.
  return {};
}

// The low byte is red, then green, then blue: 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF.
QColor colorFromBgr(unsigned value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

void CLinkGroup::AddLinkLabels(QWidget* myform) {
  form_ = myform;
  links_.clear();
  // Every SkinLink child of the window joins, whatever its name; the list is rebuilt on each call.
  for (SkinLink* link : myform->findChildren<SkinLink*>()) {
    links_ << link;
    QObject::connect(link, &SkinLink::entered, [this, link] { ButtonEnter(link); });
    QObject::connect(link, &SkinLink::left, [this, link] {
      if (current_ == link) ClearCurLink();
    });
    QObject::connect(link, &SkinLink::pressed, [this, link] { ButtonDown(link); });
    QObject::connect(link, &SkinLink::released, [this, link] { ButtonUp(link); });
    paint(link, false);
  }
}

void CLinkGroup::Init(QColor nActiveColor, QColor nDisabledColor, QColor nOriginalColor, int nStyle) {
  active_ = nActiveColor;
  disabled_ = nDisabledColor;
  original_ = nOriginalColor;
  style_ = nStyle;
  // Repaints every live link with the new colours.
  for (const auto& l : links_)
    if (l) paint(l, false);
}

void CLinkGroup::paint(SkinLink* link, bool hover) {
  // A disabled link always takes the disabled colour. On hover, style 1 switches to the active
  // colour, style 0 keeps the original colour and underlines, and any other style shows no hover
  // change.
  QColor c = !link->isEnabled() ? disabled_ : (hover && style_ == 1 ? active_ : original_);
  QString underline = hover && style_ == 0 ? QStringLiteral("underline") : QStringLiteral("none");
  link->setStyleSheet(QStringLiteral("color:%1; text-decoration:%2;").arg(c.name(), underline));
}

void CLinkGroup::ButtonEnter(SkinLink* link) {
  if (current_ == link) return;
  ClearCurLink();
  current_ = link;
  // A disabled link becomes current but is not painted as hovered.
  if (link->isEnabled()) paint(link, true);
}

// Links act on press rather than release, and the tag prefix selects the action; a tag with no
// known prefix does nothing.
void CLinkGroup::ButtonDown(SkinLink* link) {
  const QString tag = link->tag();
  QWidget* form = form_;
  if (tag.startsWith(QLatin1String("web-"))) {
    QUrl url(tag.mid(4));
    // Only web addresses leave through the system browser.
    if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) QDesktopServices::openUrl(url);
  } else if (tag.startsWith(QLatin1String("help-"))) {
    openHelp(helpFile_, tag.mid(5));
  } else if (tag.startsWith(QLatin1String("mail-"))) {
    QUrl mail;
    mail.setScheme(QStringLiteral("mailto"));
    // "mail-someone@host" opens a mailto: address built from the text after the prefix.
    mail.setPath(tag.mid(5));
    QDesktopServices::openUrl(mail);
  } else if (tag.startsWith(QLatin1String("sub-"))) {
    // "sub-btAbout" calls btAbout_click on the window, with the link's text as the fallback
    // caption.
    dispatchTag(form, tag.mid(4), link->text());
  }
}

void CLinkGroup::ButtonUp(SkinLink* link) {
  if (link) paint(link, false);
  // The link stops being current after a release, so the next entry repaints it as hovered.
  if (current_ == link) current_ = nullptr;
}

void CLinkGroup::ClearCurLink() {
  if (current_) paint(current_, false);
  current_ = nullptr;
}

void CLinkGroup::ShowLabel(const QString& szTag) {
  if (SkinLink* l = GetLabel(szTag)) l->show();
}
void CLinkGroup::HideLabel(const QString& szTag) {
  if (SkinLink* l = GetLabel(szTag)) l->hide();
}
void CLinkGroup::EnableLabel(const QString& szTag, bool bEnabled) {
  if (SkinLink* l = GetLabel(szTag)) {
    l->setEnabled(bEnabled);
    // Repaints so that the link takes or drops the disabled colour.
    paint(l, false);
  }
}
SkinLink* CLinkGroup::GetLabel(const QString& szTag) const {
  for (const auto& l : links_)
    if (l && l->tag() == szTag) return l;
  return nullptr;
}

// ---- help, set-up

QString helpPagePath(const QString& helpFile, const QString& topic) {
  // "x.chm::htmlsrc/y.htm", ("x.chm", "y") and ("x.chm", "htmlsrc/y.htm") all name
  // help/x/htmlsrc/y.htm.
  QString file = helpFile.section(QStringLiteral("::"), 0, 0);
  // The text after "::" is the page named inside the help file reference; it stays empty when
  // there is no "::".
  QString page = helpFile.section(QStringLiteral("::"), 1);
  if (!topic.isEmpty()) {
    page = topic;
    // A topic replaces that page and is given the "htmlsrc/" folder and the ".htm" extension only
    // where they are missing, so "y" becomes "htmlsrc/y.htm".
    if (!page.startsWith(QLatin1String("htmlsrc/"), Qt::CaseInsensitive)) page.prepend(QStringLiteral("htmlsrc/"));
    if (!page.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive)) page += QStringLiteral(".htm");
  }
  // The ".chm" ending is dropped, so "x.chm" maps to the folder InstallDir/help/x.
  QString base = file.endsWith(QLatin1String(".chm"), Qt::CaseInsensitive) ? file.chopped(4) : file;
  QString dir = joinPath(joinPath(programState().InstallDir, QStringLiteral("help")), base);
  // With no page, the help folder's htmlsrc/index.htm is used.
  return page.isEmpty() ? joinPath(dir, QStringLiteral("htmlsrc/index.htm")) : joinPath(dir, page);
}

void openHelp(const QString& helpFile, const QString& topic) {
  const QString path = helpPagePath(helpFile, topic);
  // A missing page is reported with its full path, and nothing is opened.
  if (!QFileInfo::exists(path)) {
    showMessage(QStringLiteral("找不到帮助文件 ") + path, MessageKind::Warning);
    return;
  }
  openLocalPage(path);
}

void openLocalPage(const QString& path, QWidget* parent) {
  // When no handler accepts the file URL, the user is told to open the file by hand, with the path
  // in native separators.
  if (QDesktopServices::openUrl(QUrl::fromLocalFile(path))) return;
  showMessage(QStringLiteral("没有找到可以打开网页的浏览器。请用浏览器打开这个文件：\r\n") + QDir::toNativeSeparators(path),
              MessageKind::Information, parent);
}

namespace {

// Lets a press in the caption area move a frameless window.
class DragFilter : public QObject {
 public:
  // The filter is a child of the form, so it is destroyed with the form.
  DragFilter(QWidget* form, bool dialog) : QObject(form), form_(form), dialog_(dialog) {}
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == form_ && e->type() == QEvent::MouseButtonPress) {
      auto* me = static_cast<QMouseEvent*>(e);
      QPoint p = me->position().toPoint();
      // The caption band is the top 30 pixels. In dialogs it stops 35 pixels short of the right
      // edge, and in main windows it is limited to x below 686.
      bool inCaption = dialog_ ? (p.y() < 30 && p.x() < form_->width() - 35) : (p.y() < 30 && p.x() < 686);
      if (me->button() == Qt::LeftButton && inCaption && form_->windowHandle() != nullptr) {
        form_->windowHandle()->startSystemMove();
        // Returning true consumes the press, so the form does not also handle it while the system
        // moves the window.
        return true;
      }
    }
    return false;
  }

 private:
  QWidget* form_;
  bool dialog_;
};

}  // namespace

void SetupWindow(QWidget* myform, bool bDialog) {
  // WindowTitle, when set, wins over the product name.
  const QString title = programState().WindowTitle.isEmpty() ? productTitle(programState().ProductMode)
                                                             : programState().WindowTitle;
  // Dialogs get "-Dialog" added to their title.
  myform->setWindowTitle(bDialog ? title + QStringLiteral("-Dialog") : title);
  myform->setWindowFlag(Qt::FramelessWindowHint, true);
  // Qt scales for the screen's density itself; pictures keep their pixel size in logical pixels.
  centreOnScreen(myform);
  // The drag filter is installed last and watches only presses on the form itself.
  myform->installEventFilter(new DragFilter(myform, bDialog));
}

void centreOnScreen(QWidget* myform) {
  // Falls back to the primary screen when the widget has no screen yet.
  if (QScreen* screen = myform->screen() ? myform->screen() : QGuiApplication::primaryScreen()) {
    QRect area = screen->availableGeometry();
    // For an available area of 1920×1040 at (0,0) and a form of 800×600, the form moves to
    // (560,220).
    myform->move(area.left() + (area.width() - myform->width()) / 2, area.top() + (area.height() - myform->height()) / 2);
  }
}

void setSkinBackground(QWidget* myform, const QString& windowFolder, const QString& picture) {
  QString path = findPicture(windowFolder, windowFolder, picture);
  // Only a direct child named "piBackground" is reused, so calling this again updates the one
  // background label instead of adding another.
  auto* bg = myform->findChild<QLabel*>(QStringLiteral("piBackground"), Qt::FindDirectChildrenOnly);
  if (bg == nullptr) {
    bg = new QLabel(myform);
    bg->setObjectName(QStringLiteral("piBackground"));
    bg->setAccessibleName(myform->windowTitle());
    bg->lower();
  }
  // The label covers the whole form at its current size.
  bg->setGeometry(0, 0, myform->width(), myform->height());
  if (path != kNoPicture) {
    bg->setPixmap(QPixmap(path));
    // The panel style sheet is cleared when a skin picture is present.
    bg->setStyleSheet(QString());
  } else {
    bg->setPixmap(QPixmap());
    // No picture in the skin: a plain panel with a caption band, the same in every window.
    bg->setStyleSheet(QStringLiteral(
        "QLabel#piBackground { background: #F3F6F9; border: 1px solid #2E5E7E; border-top: 30px solid #2E5E7E; }"));
  }
  // Lowered again after every update, so the background stays beneath any children added since it
  // was made.
  bg->lower();
}

}  // namespace pellacor
