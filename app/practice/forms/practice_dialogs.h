// The dialogs of the practice window: score board, degree and filter choices, batch degree,
// note and question editors, extraction, export, question selection and find in page.
// Each is modal and calls its calling window by name.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>

#include "scoring.h"
#include "selection.h"
#include "shell/dialogs.h"

namespace pellacor {

// A forward declaration is enough because FindTextDialog only holds a pointer to the view.
class HtmlView;

// Base of the practice dialogs: a skinned dialog with its calling window.
class PracticeDialog : public SkinDialog {
  Q_OBJECT
 public:
  PracticeDialog(const QString& name, const QString& heading, QSize size, QWidget* parent);
  // Stored in a QPointer, so calling_ reads as null once the calling object is destroyed; code
  // using it has to check for that.
  Q_INVOKABLE void SetCallingForm(QObject* xform) { calling_ = xform; }

 protected:
  // These builders return the widget they create, so subclasses can keep it in their public fields
  // and callers can read the choices after exec.
  QComboBox* addCombo(const QString& name, const QString& accessible, const QStringList& items, QRect place);
  QRadioButton* addOption(const QString& tag, const QString& caption, QRect place);
  QCheckBox* addCheck(const QString& tag, const QString& caption, QRect place);
  QPointer<QObject> calling_;
};

// The Q_INVOKABLE methods here and in the other dialogs can be called by name through Qt's
// meta-object system, not only by direct calls.
class BoardForm : public PracticeDialog {
  Q_OBJECT
 public:
  explicit BoardForm(QWidget* parent = nullptr);
  // Shows the model's board of a pass: message, score, picture and the digest offer.
  void showScore(const practice::ScoreBoard& board);
  Q_INVOKABLE void SetScore(int nScore);
  Q_INVOKABLE void NoDigestWrong();
  void setMessage(const QString& text);
  QString shownPicture() const { return picture_; }  // img100, imgHappyDog, imgWhyDog or imgdog
  bool digestOffered() const;
  Q_INVOKABLE void btDigest_click();
  // Accepting makes exec return QDialog::Accepted. Every btCancel_click below rejects, so exec
  // then returns Rejected.
  Q_INVOKABLE void btReturn_Click() { accept(); }

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  // lbMsg, lbScore, lbDigest and picture are the board's display labels; picture_ keeps the name
  // of the picture shown, for shownPicture.
  QLabel *lbMsg, *lbScore, *lbDigest, *picture;
  QString picture_;
};

class DegreeForm : public PracticeDialog {
  Q_OBJECT
 public:
  explicit DegreeForm(QWidget* parent = nullptr);
  void setRange(int min, int max);
  Q_INVOKABLE void btOk_click();
  Q_INVOKABLE void btCancel_click() { reject(); }
  // Public so the caller can read the chosen minimum and maximum after the dialog closes.
  QComboBox *lsDegreeMin, *lsDegreeMax;
};

class QtFilterForm : public PracticeDialog {
  Q_OBJECT
 public:
  explicit QtFilterForm(QWidget* parent = nullptr);
  void setRange(int min, int max);
  Q_INVOKABLE void btOk_click();
  Q_INVOKABLE void btCancel_click() { reject(); }
  Q_INVOKABLE void btHelp_click();
  // The two radio buttons choose between filtering by done state and by degree.
  QRadioButton *rbByDone, *rbByDegree;
  QCheckBox *ckWrong, *ckUndone;
  QComboBox *lsDegreeMin, *lsDegreeMax;
};

class PresetDegreeForm : public PracticeDialog {
  Q_OBJECT
 public:
  explicit PresetDegreeForm(QWidget* parent = nullptr);
  // Only the book index is kept; the second argument is ignored.
  Q_INVOKABLE void BookSelected(const QString& szBookIdx, bool) { bookIdx_ = szBookIdx; }
  Q_INVOKABLE void btOk_click();
  Q_INVOKABLE void btCancel_click() { reject(); }
  QComboBox *cbdegree, *cbOtherDegree;

 private:
  QString bookIdx_;
};

class EditCommentForm : public PracticeDialog {
  Q_OBJECT
 public:
  explicit EditCommentForm(QWidget* parent = nullptr);
  // qtNo_ stays -1 until a caller sets it.
  Q_INVOKABLE void SetQtInfo(int nQtNo) { qtNo_ = nQtNo; }
  // Fills the editor and records the same text in original_, so both start equal.
  void setText(const QString& text) {
    original_ = text;
    teComment->setPlainText(text);
  }
  Q_INVOKABLE void btOk_click();
  Q_INVOKABLE void btCancel_click() { reject(); }
  QPlainTextEdit* teComment;

 private:
  int qtNo_ = -1;
  QString original_;  // what the editor opened with
};

class ModifyQtForm : public PracticeDialog {
  Q_OBJECT
 public:
  explicit ModifyQtForm(QWidget* parent = nullptr);
  Q_INVOKABLE void SetQt(int hQuizFile, int nQtNoInFile, int nQtNoInPage);
  Q_INVOKABLE void btSave_click();
  Q_INVOKABLE void btCancel_click() { reject(); }
  QPlainTextEdit *teQuestion, *teComment;
  // Five choice fields with five labels, matched by index 0 to 4.
  QLineEdit* teChoices[5];
  QLabel* lbChoices[5];
  QComboBox* cbAnswer;

 private:
  // qtNo_ and pagePos_ stay -1 and shown_ stays 0 until SetQt is called.
  int qtNo_ = -1, pagePos_ = -1, shown_ = 0;
};

class DigestQtForm : public PracticeDialog {
  Q_OBJECT
 public:
  explicit DigestQtForm(QWidget* parent = nullptr);
  Q_INVOKABLE void SetSrc(const QString& szSrcQtFile, int nQtNoInSrc);
  Q_INVOKABLE void btOk_click();
  Q_INVOKABLE void btCancel_click() { reject(); }
  Q_INVOKABLE void btHelp_click();
  QComboBox* cbBookName;
  QLabel* lbBookNameHead;

 private:
  // src_ and qtNo_ hold what SetSrc was given.
  QString src_;
  int qtNo_ = -1;
};

class ExportQtForm : public PracticeDialog {
  Q_OBJECT
 public:
  explicit ExportQtForm(QWidget* parent = nullptr);
  Q_INVOKABLE void NoExportComment();
  Q_INVOKABLE void btOk_click();
  Q_INVOKABLE void btCancel_click() { reject(); }
  // The first three options and the last two are presented as separate choices.
  QRadioButton *opExportOri, *opExportFill, *opExportSentence, *opAnswerSeperated, *opAnswerBelow;
  QCheckBox *ckExportComment, *ckKeepSource;
  QLineEdit* teNo;
};

class QtSelectionForm : public PracticeDialog {
  Q_OBJECT
 public:
  explicit QtSelectionForm(QWidget* parent = nullptr);
  Q_INVOKABLE void ForTest();
  void setContent(const QString& text);
  // Books and imported libraries choose no class range (and books no degree labels).
  void hideClassRange(bool alsoDegreeLabels);
  Q_INVOKABLE void btOk_click();
  Q_INVOKABLE void btCancel_click();
  // Returns a reference to result_, so it is valid only while the dialog object exists;
  // launchPractice reads it right after exec, while the dialog is still on its stack.
  const practice::QtSelection& selection() const { return result_; }
  QComboBox *cbClassStart, *cbClassEnd, *cbQtNum;
  QCheckBox* ckShowDoneQts;
  // Looks up the radio button that carries the given tag.
  QRadioButton* range(const QString& tag) const;

 private:
  void doneRangeClicked(const QString& tag);
  void showNumbers();
  // model_ drives the dialog's choices; result_ is what selection() hands back.
  practice::SelectionDialogModel model_;
  practice::QtSelection result_;
  QLabel* lbQtNum;
};

// Find in the page: a text box and "find next".
class FindTextDialog : public PracticeDialog {
  Q_OBJECT
 public:
  FindTextDialog(HtmlView* view, QWidget* parent = nullptr);
  Q_INVOKABLE void btOk_click();
  Q_INVOKABLE void btCancel_click() { reject(); }
  QLineEdit* teFind;

 private:
  // A plain pointer, not a QPointer like calling_, so nothing clears it if the view is destroyed
  // first.
  HtmlView* view_;
};

}  // namespace pellacor
