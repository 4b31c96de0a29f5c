// A group of radio-button images of a window; the selected one shows its "-s" picture.
#pragma once

#include <QPointer>
#include <QVector>

#include "shell/skin_image.h"

namespace pellacor {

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

}  // namespace pellacor
