/*
 * Turns a tagged label into a pressable control. The constructor sets its tag, keyboard focus,
 * hover tracking and hand cursor, and the event overrides turn pointer entry, pointer exit and the
 * activation keys into the signals its group listens to.
 */
#include "shell/skin_control.h"

#include <QKeyEvent>

namespace pellacor {

SkinControl::SkinControl(QWidget* parent, const QString& tag) : QLabel(parent), tag_(tag) {
  setObjectName(tag);
  setAccessibleDescription(tag);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  setCursor(Qt::PointingHandCursor);
}

void SkinControl::activate() {
  emit pressed();
  emit released();
}

void SkinControl::enterEvent(QEnterEvent* e) {
  emit entered();
  QLabel::enterEvent(e);
}

void SkinControl::leaveEvent(QEvent* e) {
  emit left();
  QLabel::leaveEvent(e);
}

void SkinControl::keyPressEvent(QKeyEvent* e) {
  // On a disabled control the key is not swallowed but falls through to the label.
  if ((e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && isEnabled()) {
    activate();
    return;
  }
  QLabel::keyPressEvent(e);
}

}  // namespace pellacor
