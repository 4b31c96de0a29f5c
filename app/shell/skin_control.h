// What every pressable control of a skinned window shares.
#pragma once

#include <QLabel>

namespace pellacor {

// A control known by its tag (object name and accessible description). It tells its group when
// the pointer enters and leaves it, and Space, Return or Enter press it as the mouse does.
class SkinControl : public QLabel {
  Q_OBJECT
 public:
  QString tag() const { return tag_; }
  // Pressed as by a click (the keyboard and a dialog's default button use it): pressed and
  // released at once.
  virtual void activate();

 signals:
  void entered();
  void left();
  void pressed();
  void released();

 protected:
  SkinControl(QWidget* parent, const QString& tag);

  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  QString tag_;
};

}  // namespace pellacor
