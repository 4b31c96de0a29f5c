// A link label of a skinned window.
#pragma once

#include <QLabel>

namespace pellacor {

// A link label ("lbLink") acting by its tag: "web-", "help-", "mail-" or "sub-".
class SkinLink : public QLabel {
  Q_OBJECT
 public:
  SkinLink(QWidget* parent, const QString& tag, const QString& caption);
  QString tag() const { return tag_; }

 signals:
  void entered();
  void left();
  void pressed();
  void released();

 protected:
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  QString tag_;
};

}  // namespace pellacor
