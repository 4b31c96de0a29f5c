// Shows a text file of the program (the format description, the duplicate report) with the
// desktop's own viewer, or, when the desktop has none, in a read-only window of the program.
#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;

namespace pellacor {

class TextViewerForm : public QDialog {
  Q_OBJECT
 public:
  TextViewerForm(const QString& path, const QString& text, QWidget* parent = nullptr);
  QPlainTextEdit* textBox() const { return teText_; }

 private:
  QPlainTextEdit* teText_;
};

// Opens the file; false (after telling the learner) when it does not exist.
bool openTextFile(const QString& path, QWidget* parent = nullptr);

}  // namespace pellacor
