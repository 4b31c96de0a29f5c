// A link label of a skinned window.
#pragma once

#include "shell/skin_control.h"

namespace pellacor {

// A link label ("lbLink") acting by its tag: "web-", "help-", "mail-" or "sub-".
class SkinLink : public SkinControl {
  Q_OBJECT
 public:
  SkinLink(QWidget* parent, const QString& tag, const QString& caption);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
};

}  // namespace pellacor
