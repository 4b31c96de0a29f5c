// The word-frequency window of the vocabulary product and its export dialog.
#pragma once

#include <QCheckBox>
#include <QPointer>
#include <QProgressBar>
#include <QRadioButton>
#include <QTreeWidget>

#include <functional>

#include "shell/desktop_open.h"
#include "shell/dialogs.h"
#include "wordtools/word_freq_rules.h"

namespace pellacor {

class ChoiceQtForm;

// Word-frequency window. rows_ and the tree rows share one order, and every row-based action
// depends on it.
class WordFreqForm : public SkinDialog {
  Q_OBJECT
 public:
  explicit WordFreqForm(QWidget* parent = nullptr);
  // Reserves 10 more than the word count, for example 260 for 250 words.
  Q_INVOKABLE void AllocWordListMem(int wordNum) { rows_.reserve(wordNum + 10); }
  // Kept as a QPointer, so a destroyed caller reads as null and openPractice falls back to the
  // main window.
  Q_INVOKABLE void SetCallingForm(QObject* xform) { calling_ = xform; }
  Q_INVOKABLE void InitSortOrder(int order);
  Q_INVOKABLE void FillWordList(int sortOrder);
  void setLibraryFile(const QString& file) { libraryFile_ = file; }
  // Shows the window modally without waiting for it.
  void showModal();

  Q_INVOKABLE void btView_click();
  Q_INVOKABLE void btExport_click();
  Q_INVOKABLE void btReturn_click() { accept(); }
  void opSortOrder_Click(int index);
  // Double-click on a row: the questions of that word.
  void viewRow(int row);

  const QVector<wordtools::WordRow>& rows() const { return rows_; }
  ChoiceQtForm* practiceWindow() const;

  // Created with this as parent, so Qt deletes it along with the form.
  QTreeWidget* lsvWordFreq;
  // Index 0 sorts by word and index 1 by count; that same index is saved as the setting.
  QRadioButton* opSortOrder[2];

 private:
  void openPractice(const QString& caption, const QList<int>& questions);
  QVector<wordtools::WordRow> rows_;
  QPointer<QObject> calling_;
  QPointer<ChoiceQtForm> practice_;
  QString libraryFile_;
  // True only while InitSortOrder sets a button, so the toggled handler skips the refill.
  bool initialising_ = false;
};

// Export dialog; it reads its source tree only when OK is pressed.
class WordFreqExportForm : public SkinDialog {
  Q_OBJECT
 public:
  explicit WordFreqExportForm(QWidget* parent = nullptr);
  Q_INVOKABLE void InitSrc(QTreeWidget* lsvWords) { source_ = lsvWords; }
  Q_INVOKABLE void btOk_click();
  Q_INVOKABLE void btCancel_click() { reject(); }

  QRadioButton *opExportTxt, *opExportExcel;
  QCheckBox *ckExportMean, *ckExportTime, *ckExportPron;
  QLabel* lbExcel;
  QProgressBar* prExcel;

 private:
  bool writeTransfer();
  void exportRtf(wordtools::ExportColumns columns);
  void exportWorkbook(wordtools::ExportColumns columns);
  // A QPointer, so a tree deleted with its window reads as null, not as a dangling pointer.
  QPointer<QTreeWidget> source_;
};

// The vocabulary main window's word-frequency command for a library file.
void openWordFrequency(QWidget* mainWindow, const QString& libraryFile);

}  // namespace pellacor
