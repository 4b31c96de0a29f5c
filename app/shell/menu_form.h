// The hidden window holding the practice window's three popup menus: degree, word search and
// zoom. The window that shows a menu becomes its calling window and receives the operation.
#pragma once

#include <QMenu>
#include <QPointer>
#include <QWidget>

namespace pellacor {

class MenuForm : public QWidget {
  Q_OBJECT
 public:
  explicit MenuForm(QWidget* parent = nullptr);
  void SetCallingForm(QObject* form) { calling_ = form; }
  QMenu* degreeMenu() { return &degree_; }
  QMenu* searchMenu() { return &search_; }
  QMenu* zoomMenu() { return &zoom_; }

 private:
  QMenu degree_, search_, zoom_;
  QPointer<QObject> calling_;
};

// The zoom of menu item i: 100 % + 25 % each.
inline int zoomPercent(int index) { return 100 + 25 * index; }

}  // namespace pellacor
