// An image control of a skinned window, drawn from the skin's pictures.
#pragma once

#include <QPixmap>
#include <QPointer>
#include <QVector>

#include "shell/skin_control.h"

namespace pellacor {

// An image control. `group` is the control array it belongs to ("btFunction", "ImgOpMode",
// "ImgCheckbox", ...), `tag` what it stands for. Without a picture it draws its caption, so a
// window stays usable when a skin lacks a picture.
class SkinImage : public SkinControl {
  Q_OBJECT
 public:
  SkinImage(QWidget* parent, const QString& group, const QString& tag, const QString& caption = {});
  QString group() const { return group_; }
  QString caption() const { return caption_; }
  void setPicture(const QString& path);  // "nothing" or a missing file keeps the current one
  bool hasPicture() const { return !picture_.isNull(); }
  // The state the drawn look shows when there is no picture: "", "-a", "-p", "-d", "-s", "-ds".
  void setState(const QString& suffix);
  QString state() const { return state_; }
  // Pressed, released and clicked at once.
  void activate() override;

 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  QString group_, caption_, state_;
  QPixmap picture_;
  bool down_ = false;
};

// Position of the picture with this tag in a group, or -1.
int indexOfTag(const QVector<QPointer<SkinImage>>& images, const QString& tag);

}  // namespace pellacor
