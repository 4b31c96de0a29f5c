// The base of the practice dialogs: a skinned dialog with a heading and its calling window,
// which each dialog calls by name. Also the bits the dialogs share.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QRadioButton>

#include "shell/dialogs.h"

namespace pellacor {

class PracticeDialog : public SkinDialog {
  Q_OBJECT
 public:
  PracticeDialog(const QString& name, const QString& heading, QSize size, QWidget* parent);
  Q_INVOKABLE void SetCallingForm(QObject* xform) { calling_ = xform; }

 protected:
  QComboBox* addCombo(const QString& name, const QString& accessible, const QStringList& items, QRect place);
  QRadioButton* addOption(const QString& tag, const QString& caption, QRect place);
  QCheckBox* addCheck(const QString& tag, const QString& caption, QRect place);
  // Shows a degree range in its two lists (each 0..9).
  static void showDegreeRange(QComboBox* minList, QComboBox* maxList, int min, int max);
  QPointer<QObject> calling_;
};

// The help file of the practice windows for the product being run.
QString practiceHelpFile();

// "0" .. "9": the entries of a degree list.
QStringList degreeDigits();

}  // namespace pellacor
