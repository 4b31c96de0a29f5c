/*
 * Base dialog for the practice windows, plus two shared helpers. The constructor puts a bold
 * heading across the dialog, 20 pixels in from each side. The add helpers create a control with
 * the dialog as parent, name it and place it. showDegreeRange clamps each value to the 0 to 9
 * lists, so 12 shows as 9 and -1 as 0.
 */
#include "forms/practice_dialog.h"

#include <QLabel>

#include "program/program_state.h"
#include "shell/controls.h"

namespace pellacor {

QString practiceHelpFile() {
  // Product mode 6 has its own help file; every other mode uses the common one.
  return programState().ProductMode == 6 ? QStringLiteral("plovik9.chm") : QStringLiteral("ovrelle.chm");
}

QStringList degreeDigits() {
  QStringList d;
  // The entries are "0" to "9" in order, so a list's current index equals the degree it shows.
  for (int i = 0; i <= 9; ++i) d << QString::number(i);
  return d;
}

PracticeDialog::PracticeDialog(const QString& name, const QString& heading, QSize size, QWidget* parent)
    : SkinDialog(name, size, parent) {
  QLabel* h = addLabel(QStringLiteral("lbHeading"), heading, QRect(20, 36, size.width() - 40, 26));
  h->setStyleSheet(QStringLiteral("font-weight:bold; font-size:15px;"));
}

QComboBox* PracticeDialog::addCombo(const QString& name, const QString& accessible, const QStringList& items,
                                    QRect place) {
  auto* c = placeControl(new QComboBox(this), name, accessible, place);
  c->addItems(items);
  return c;
}

QRadioButton* PracticeDialog::addOption(const QString& tag, const QString& caption, QRect place) {
  return placeControl(new QRadioButton(caption, this), tag, caption, place);
}

QCheckBox* PracticeDialog::addCheck(const QString& tag, const QString& caption, QRect place) {
  return placeControl(new QCheckBox(caption, this), tag, caption, place);
}

void PracticeDialog::showDegreeRange(QComboBox* minList, QComboBox* maxList, int min, int max) {
  minList->setCurrentIndex(qBound(0, min, 9));
  maxList->setCurrentIndex(qBound(0, max, 9));
}

}  // namespace pellacor
