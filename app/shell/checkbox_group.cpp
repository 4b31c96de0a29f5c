/*
 * Keeps a window's "ImgCheckbox" images and one checked flag for each, at the same index.
 * InitInterface sets the window's and the common skin folders, then AddCheckboxes collects the
 * images, all unchecked. Every change of checked or enabled state goes through showState, which
 * picks the picture and the spoken name.
 */
#include "shell/checkbox_group.h"

#include "program/program_state.h"
#include "shell/skin_support.h"

namespace pellacor {

void CCheckboxGroup::InitInterface(const QString& szDir) {
  folder_ = joinPath(programState().SkinDir, szDir);
  common_ = skinCommonFolder();
}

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
  // The window's own picture is looked up only in its own folder, under the tag, with "-s" added
  // when checked.
  QString own = findPicture(folder_, folder_, img->tag() + (sel ? QStringLiteral("-s") : QString()));
  QString suffix = QString(on ? QString() : QStringLiteral("-d")) + (sel ? QStringLiteral("-s") : QString());
  // Disabled and checked gives "-d" + "-s" = "-d-s", which is written "-ds", so the common picture
  // is "checkbox-ds".
  if (suffix == QLatin1String("-d-s")) suffix = QStringLiteral("-ds");
  img->setState(suffix);
  // The window's own picture is used only for an enabled box, and only when it is a .bmp;
  // otherwise the common checkbox picture for the suffix.
  img->setPicture(on && own.endsWith(QLatin1String(".bmp"))
                      ? own
                      : findPicture(common_, common_, QStringLiteral("checkbox") + suffix));
  // A checked box's spoken name gets a checked marker after its caption.
  img->setAccessibleName(img->caption() + (sel ? QStringLiteral("（已选）") : QString()));
}

bool CCheckboxGroup::ChangeSelection(const QString& szTag) {
  int i = indexOf(szTag);
  if (i < 0) return false;
  // Toggles and returns the new state; an unknown tag returns false and changes nothing.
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
  // The label is found by name: "lbCheckbox-" plus the tag.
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

}  // namespace pellacor
