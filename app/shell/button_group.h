// The picture buttons of a window ("btFunction"): hover, press and release pictures, and the
// call of the button's operation by its tag.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QVector>

#include "shell/skin_image.h"

namespace pellacor {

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

}  // namespace pellacor
