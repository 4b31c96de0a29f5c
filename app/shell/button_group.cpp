/*
 * Gives a window's picture buttons their look and behaviour. InitInterface gathers the
 * "btFunction" images, shows each at rest and wires its pointer signals to ButtonEnter,
 * ClearCurButton, ButtonDown and ButtonUp, and its click to the form's operation for its tag. Each
 * state's picture is the tag plus a suffix, found through findPicture in the window's skin folder
 * and the common one: none at rest, "-a" under the pointer, "-p" pressed, "-d" disabled. current_
 * holds the hovered button and pressed_ the one shifted for lack of a pressed picture.
 * InitInterface must run before any other call, since the rest read folder_ and buttons_.
 */
#include "shell/button_group.h"

#include "program/program_state.h"
#include "shell/skin_support.h"

namespace pellacor {

void CInterface::InitInterface(QWidget* myform, const QString& szDir) {
  form_ = myform;
  folder_ = joinPath(programState().SkinDir, szDir);
  buttons_.clear();
  const auto images = myform->findChildren<SkinImage*>();
  SkinImage* firstWinButton = nullptr;
  for (SkinImage* b : images) {
    if (b->group() == QLatin1String("ImgCheckbox"))
      b->setPicture(joinPath(skinCommonFolder(), QStringLiteral("checkbox.gif")));
    if (b->group() != QLatin1String("btFunction")) continue;
    // The maximise and restore buttons: whichever is found second is moved onto the first one's
    // position.
    if (b->tag() == QLatin1String("btWinMax") || b->tag() == QLatin1String("btWinNormal")) {
      if (firstWinButton != nullptr)
        b->move(firstWinButton->pos());  // the two share one place
      else
        firstWinButton = b;
    }
    buttons_ << b;
    // Every button starts with its rest picture, whether or not it is enabled.
    show(b, QString());
    QObject::connect(b, &SkinImage::entered, [this, b] { ButtonEnter(b); });
    // Leaving a button clears it too: the pointer can leave the window without crossing its background.
    QObject::connect(b, &SkinImage::left, [this, b] {
      // Only when it is still the current one: entering another button has already cleared and
      // replaced current_.
      if (current_ == b) ClearCurButton();
    });
    QObject::connect(b, &SkinImage::pressed, [this, b] { ButtonDown(b); });
    QObject::connect(b, &SkinImage::released, [this, b] { ButtonUp(b); });
    // myform as context drops this connection when the form is destroyed.
    QObject::connect(b, &SkinImage::clicked, myform, [myform, b] { dispatchTag(myform, b->tag(), b->caption()); });
  }
}

void CInterface::show(SkinImage* b, const QString& suffix) {
  b->setState(suffix);
  b->setPicture(findPicture(folder_, skinCommonFolder(), b->tag() + suffix));
}

void CInterface::ButtonEnter(SkinImage* button) {
  if (current_ == button) return;
  ClearCurButton();
  current_ = button;
  if (button->isEnabled()) show(button, QStringLiteral("-a"));
}

void CInterface::ButtonDown(SkinImage* button) {
  // The pressed picture is used when it exists, or when the button has no picture at all;
  // otherwise the image is shifted instead.
  if (findPicture(folder_, skinCommonFolder(), button->tag() + QStringLiteral("-p")) != kNoPicture ||
      !button->hasPicture()) {
    show(button, QStringLiteral("-p"));
  } else if (pressed_ != button) {
    // No pressed picture: the image moves, from where it stands now (windows lay their buttons
    // out after this group was made).
    pressed_ = button;
    pressedFrom_ = button->pos();
    button->move(pressedFrom_ + QPoint(1, 1));
  }
}

void CInterface::ButtonUp(SkinImage* button) {
  // The hover picture comes back only if the pointer is still on this button.
  show(button, button == current_ ? QStringLiteral("-a") : QString());
  // Only the button this group shifted is moved back to where it stood.
  if (pressed_ == button) button->move(pressedFrom_);
  pressed_ = nullptr;
}

void CInterface::ClearCurButton() {
  // A disabled button goes back to its "-d" picture, not the rest one.
  if (current_) show(current_, current_->isEnabled() ? QString() : QStringLiteral("-d"));
  current_ = nullptr;
}

void CInterface::EnableButton(const QString& szTag, bool bEnabled) {
  if (SkinImage* b = GetButton(szTag)) {
    b->setEnabled(bEnabled);
    show(b, bEnabled ? QString() : QStringLiteral("-d"));
  }
}

SkinImage* CInterface::GetButton(const QString& szTag) const {
  // Entries are QPointers, so a deleted image is skipped.
  for (const auto& b : buttons_)
    if (b && b->tag() == szTag) return b;
  return nullptr;
}

bool CInterface::IsButtonEnabled(const QString& szTag) const {
  SkinImage* b = GetButton(szTag);
  return b != nullptr && b->isEnabled();
}

}  // namespace pellacor
