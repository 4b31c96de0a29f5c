/*
 * Shows a skin picture for each control or, when the skin gives none, paints a drawn look chosen
 * from the group and the state suffix. setPicture and setState feed paintEvent. The mouse
 * overrides emit pressed and released, and add clicked only for a left press released inside.
 * activate adds clicked to the keyboard path.
 */
#include "shell/skin_image.h"

#include <QMouseEvent>
#include <QPainter>

#include "shell/skin_support.h"

namespace pellacor {

SkinImage::SkinImage(QWidget* parent, const QString& group, const QString& tag, const QString& caption)
    : SkinControl(parent, tag), group_(group), caption_(caption) {
  // With an empty caption the tag serves screen readers, while the tool tip stays empty.
  setAccessibleName(caption.isEmpty() ? tag : caption);
  setToolTip(caption);
}

void SkinImage::setPicture(const QString& path) {
  // The "nothing" marker and an unreadable file both leave the previous picture and size
  // untouched.
  if (path == kNoPicture) return;
  QPixmap pix(path);
  if (pix.isNull()) return;
  picture_ = pix;
  setPixmap(pix);
  // A button takes its picture's size; radio and check-box images keep their row and centre it.
  if (group_ == QLatin1String("btFunction"))
    resize(pix.size());
  else
    setAlignment(Qt::AlignCenter);
}

void SkinImage::setState(const QString& suffix) {
  state_ = suffix;
  update();
}

void SkinImage::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !isEnabled()) return;
  // down_ records that this control saw the press, so a release whose press began elsewhere emits
  // nothing.
  down_ = true;
  emit pressed();
}
void SkinImage::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton || !down_) return;
  down_ = false;
  emit released();
  // Dragging off before releasing still emits released but not clicked; for example, a release at
  // x = -5 on a 90-wide button.
  if (isEnabled() && rect().contains(e->position().toPoint())) emit clicked();
}
void SkinImage::activate() {
  SkinControl::activate();
  emit clicked();
}

void SkinImage::paintEvent(QPaintEvent* e) {
  if (hasPicture()) {
    QLabel::paintEvent(e);
    return;
  }
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // A "-d" or "-ds" suffix draws disabled even on an enabled control; "-s" and "-ds" draw
  // selected.
  bool disabled = !isEnabled() || state_.contains(QLatin1String("d"));
  bool selected = state_.endsWith(QLatin1String("s"));
  QColor ink = disabled ? QColor(0x9a, 0xa3, 0xad) : QColor(0x1d, 0x3f, 0x6e);
  if (group_ == QLatin1String("ImgOpMode") || group_ == QLatin1String("ImgOpFunction") ||
      group_ == QLatin1String("ImgOpSearchMode") || group_ == QLatin1String("ImgCheckbox")) {
    // The 14-pixel box sits 2 pixels in and is centred vertically: in a 24-high row its top is at
    // (24 - 14) / 2 = 5.
    QRectF box(2, (height() - 14) / 2.0, 14, 14);
    p.setPen(QPen(ink, 1.5));
    p.setBrush(Qt::white);
    if (group_ == QLatin1String("ImgCheckbox")) {
      p.drawRoundedRect(box, 2, 2);
      if (selected) {
        p.drawLine(QPointF(box.left() + 3, box.center().y()), QPointF(box.left() + 6, box.bottom() - 3));
        p.drawLine(QPointF(box.left() + 6, box.bottom() - 3), QPointF(box.right() - 2, box.top() + 3));
      }
    } else {
      p.drawEllipse(box);
      if (selected) {
        p.setBrush(ink);
        p.drawEllipse(box.adjusted(4, 4, -4, -4));
      }
    }
    if (width() > 22 && !caption_.isEmpty()) {
      p.setPen(ink);
      p.drawText(rect().adjusted(22, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, caption_);
    }
    return;
  }
  // Pressed and hovered looks are tested before disabled, so a disabled button with suffix "-p"
  // draws the pressed face.
  QColor face = state_ == QLatin1String("-p")   ? QColor(0x2b, 0x5c, 0x9e)
                : state_ == QLatin1String("-a") ? QColor(0x4a, 0x86, 0xc8)
                : disabled                      ? QColor(0xd5, 0xdb, 0xe2)
                                                : QColor(0x3b, 0x74, 0xb5);
  p.setPen(Qt::NoPen);
  p.setBrush(face);
  p.drawRoundedRect(rect().adjusted(1, 1, -1, -1), 4, 4);
  p.setPen(disabled ? QColor(0x8a, 0x93, 0x9d) : Qt::white);
  QString text = caption_.isEmpty() ? tag() : caption_;
  p.drawText(rect(), Qt::AlignCenter, text);
  if (hasFocus()) {
    p.setPen(QPen(Qt::white, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(rect().adjusted(3, 3, -3, -3), 3, 3);
  }
}

// Entries whose control has been deleted are null and skipped.
int indexOfTag(const QVector<QPointer<SkinImage>>& images, const QString& tag) {
  for (int i = 0; i < images.size(); ++i)
    if (images[i] && images[i]->tag() == tag) return i;
  return -1;
}

}  // namespace pellacor
