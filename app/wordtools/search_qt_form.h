// The question search dialog and the small window that lists the terms that found nothing.
#pragma once

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>

#include "shell/dialogs.h"

namespace pellacor {

class ChoiceQtForm;

class NotFoundWordsForm : public SkinDialog {
  Q_OBJECT
 public:
  explicit NotFoundWordsForm(QWidget* parent = nullptr);
  // 1, or -1 when the file cannot be read.
  Q_INVOKABLE int Init(int nFoundWordNum, int nNoFoundWordNum, const QString& filename);
  Q_INVOKABLE void btOk_click() { accept(); }
  QLabel* lbSubTitle;
  QPlainTextEdit* teWords;
};

class SearchQtForm : public SkinDialog {
  Q_OBJECT
 public:
  // fromCommandLine: opened by the command-line session, whose end ends the program.
  explicit SearchQtForm(QWidget* parent = nullptr, bool fromCommandLine = false);
  Q_INVOKABLE void SetCallingForm(QObject* xform) { calling_ = xform; }
  void setSearchText(const QString& text) { teSearch->setPlainText(text); }
  // Shows the dialog modally without waiting for it.
  void showModal();

  Q_INVOKABLE void btOk_click();
  Q_INVOKABLE void btCancel_click();
  Q_INVOKABLE void btHelp_click();
  Q_INVOKABLE void btWinClose_click() { btCancel_click(); }
  void reject() override { btCancel_click(); }

  bool checked(const QString& tag) const { return checks_.IsSelected(tag); }
  void toggle(const QString& tag);  // a click on a check box or its label
  // The practice window the last search opened, while it is open.
  ChoiceQtForm* practiceWindow() const;

  QPlainTextEdit* teSearch;
  QComboBox* cbBooks;
  QLabel* lbSearch;
  QProgressBar* prSearch;
  QTimer timerShow;

 signals:
  // The search ended with the not-found window answered and the practice window up.
  void practiceOpened();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void addCheckbox(const QString& tag, const QString& caption, QRect place);
  void fillBooks();
  void endProgress();
  void openPractice(const QStringList& terms, const QList<int>& questions);
  QWidget* mainWindow() const;

  CCheckboxGroup checks_;
  QPointer<QObject> calling_;
  QPointer<ChoiceQtForm> practice_;
  QStringList bookFiles_;
  QString curQtLibFile_;
  bool fromCommandLine_;
};

}  // namespace pellacor
