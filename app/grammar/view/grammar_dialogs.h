// The grammar pane's dialogs: AddBookmarkForm (name and colour of a new mark),
// RemoveBookmarkForm (which mark of the page to remove), SearchForm (find in the page) and the
// small window with a word's entry of the product's own dictionary.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

#include "forms/practice_dialog.h"
#include "grammar/page_marks.h"
#include "grammar/word_entry.h"

namespace pellacor {

class AddBookmarkForm : public PracticeDialog {
  Q_OBJECT
 public:
  explicit AddBookmarkForm(QWidget* parent = nullptr);
  // Reads the point's marks and proposes a name; false (after telling the learner) when the
  // mark file cannot be read.
  bool InitMarkStatus(const QString& szContentName, const QString& szSrcId, const QString& learnerDir);
  Q_INVOKABLE void btOk_click();
  Q_INVOKABLE void btCancel_click() { reject(); }
  QLineEdit* teBookMarkName;
  QComboBox* cbColor;

 private:
  std::vector<PageMark> marks_;
};

class RemoveBookmarkForm : public PracticeDialog {
  Q_OBJECT
 public:
  explicit RemoveBookmarkForm(QWidget* parent = nullptr);
  void addMark(const QString& key, const QString& text);
  Q_INVOKABLE void btDelete_click();
  Q_INVOKABLE void btCancel_click() { reject(); }
  QTreeWidget* treeMark;
};

class SearchForm : public PracticeDialog {
  Q_OBJECT
 public:
  explicit SearchForm(QWidget* parent = nullptr);
  void hideModes();  // the grammar guide has no translation to search
  Q_INVOKABLE void btSearch_click();
  Q_INVOKABLE void btCancel_click() { reject(); }
  QLineEdit* teSearch;
  QCheckBox* WholeWord;

 private:
  QRadioButton *English, *Chinese;
};

// A word's entry from the product's own dictionary; one window, reused.
class DictEntryForm : public PracticeDialog {
  Q_OBJECT
 public:
  explicit DictEntryForm(QWidget* parent = nullptr);
  void showEntry(const QString& word, const WordEntry& entry);
  QString shownText() const;
  Q_INVOKABLE void btOk_click() { close(); }

 private:
  QLabel* text_;
};

}  // namespace pellacor
