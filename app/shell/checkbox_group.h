// The check-box images of a window ("ImgCheckbox") and their checked states.
#pragma once

#include <QPointer>
#include <QVector>

#include "shell/skin_image.h"

namespace pellacor {

// Check-box images of a window, each with a checked flag. AddCheckboxes must follow InitInterface,
// as showState uses the folders it sets.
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
  // checked_[i] belongs to images_[i]; AddCheckboxes fills both together, all false.
  QVector<bool> checked_;
  QString folder_, common_;
};

}  // namespace pellacor
