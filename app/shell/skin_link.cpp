#include "shell/skin_link.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace pellacor {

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
  if (e->button() == Qt::LeftButton && isEnabled()) emit pressed();
}
void SkinLink::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) emit released();
}
void SkinLink::keyPressEvent(QKeyEvent* e) {
  if ((e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && isEnabled()) {
    emit pressed();
    emit released();
    return;
  }
  QLabel::keyPressEvent(e);
}

}  // namespace pellacor
