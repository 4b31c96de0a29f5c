/*
 * Shows the caption as plain text; it reports left-button presses only while enabled, and every
 * left-button release.
 */
#include "shell/skin_link.h"

#include <QMouseEvent>

namespace pellacor {

SkinLink::SkinLink(QWidget* parent, const QString& tag, const QString& caption) : SkinControl(parent, tag) {
  setText(caption);
  setAccessibleName(caption);
}
void SkinLink::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && isEnabled()) emit pressed();
}
void SkinLink::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) emit released();
}

}  // namespace pellacor
