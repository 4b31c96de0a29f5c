// How every window names a control: its object name and accessible description are the control's
// name, its accessible name is what a person hears (the caption).
#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

namespace pellacor {

template <class Control>
Control* placeControl(Control* control, const QString& name, const QString& heard, QRect place) {
  control->setObjectName(name);
  control->setAccessibleName(heard);
  control->setAccessibleDescription(name);
  control->setGeometry(place);
  return control;
}

}  // namespace pellacor
