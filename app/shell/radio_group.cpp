/*
 * Turns the skin images of one named group on a window into a single-choice radio group. It tracks
 * the chosen image by its index in images_, with -1 for none. showState maps each image's enabled
 * and selected state to a picture suffix and loads the matching picture. InitInterface must run
 * before AddRadioButtons, because showState reads the folders it sets. A press on an image, or on
 * its companion label, selects that image.
 */
#include "shell/radio_group.h"

#include <QEvent>
#include <functional>

#include "program/program_state.h"
#include "shell/skin_support.h"

namespace pellacor {

namespace {

// An event filter that runs an action on every mouse press of the watched object. It returns
// false, so the label still receives the press.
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

void CRadioGroup::InitInterface(const QString& szDir) {
  // folder_ is the window's own skin folder, and common_ is the shared folder used for the generic
  // radio pictures.
  folder_ = joinPath(programState().SkinDir, szDir);
  common_ = skinCommonFolder();
}

void CRadioGroup::AddRadioButtons(QWidget* myform, const QString& szGroupName) {
  form_ = myform;
  // The label name drops the group's first three characters: group "ImgOpMode" gives "lbOpMode",
  // and GetLabel then looks for "lbOpMode-<tag>".
  labelName_ = QStringLiteral("lb") + szGroupName.mid(3);
  images_.clear();
  selected_ = -1;
  for (SkinImage* img : myform->findChildren<SkinImage*>()) {
    if (img->group() != szGroupName) continue;
    images_ << img;
    // Runs before anything is selected, so each image first shows its unselected picture.
    showState(images_.size() - 1);
    QObject::connect(img, &SkinImage::pressed, [this, img] { SelectButton(img->tag()); });
    if (QLabel* label = GetLabel(img->tag())) {
      // A press on the label selects like a press on the image.
      label->installEventFilter(new PressForwarder(label, [this, img] { SelectButton(img->tag()); }));
    }
  }
}

int CRadioGroup::indexOf(const QString& tag) const { return indexOfTag(images_, tag); }

// Suffix table: enabled and unselected "", enabled and selected "-s", disabled "-d", disabled and
// selected "-ds". An index of -1, or a destroyed image, yields null from value() and nothing is
// drawn.
void CRadioGroup::showState(int i) {
  SkinImage* img = images_.value(i);
  if (!img) return;
  bool sel = i == selected_;
  bool on = img->isEnabled();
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
  // A tag that is not in the group falls back to the first image, so an unknown tag still selects
  // something whenever the group is non-empty.
  if (i < 0) i = images_.isEmpty() ? -1 : 0;
  if (i < 0 || i == selected_) return;
  int old = selected_;
  selected_ = i;
  // The old image is redrawn before the new one; when old is -1, showState returns at once.
  showState(old);
  showState(i);
}

// Switches the whole group to per-button pictures and then selects the tag.
void CRadioGroup::SelectButton1(const QString& szTag) {
  SetPerButtonPictures(true);
  SelectButton(szTag);
}

void CRadioGroup::SetPerButtonPictures(bool on) {
  perButton_ = on;
  for (int i = 0; i < images_.size(); ++i) showState(i);
}

bool CRadioGroup::IsSelected(const QString& szTag) const { return selected_ >= 0 && indexOf(szTag) == selected_; }

QString CRadioGroup::GetSelectedTag() const {
  // Returns an empty string when nothing is selected or the selected image has been destroyed.
  return selected_ >= 0 && images_[selected_] ? images_[selected_]->tag() : QString();
}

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

// Nothing stays selected afterwards, and only the previously selected image is redrawn.
void CRadioGroup::ClearSelection() {
  int old = selected_;
  selected_ = -1;
  showState(old);
}

void CRadioGroup::HideAll() {
  for (const auto& img : images_) {
    if (!img) continue;
    img->hide();
    if (QLabel* l = GetLabel(img->tag())) l->hide();
  }
}

}  // namespace pellacor
