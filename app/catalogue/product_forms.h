// The two main windows: GrammarGuideForm (mode 5: grammar guide and question catalogue) and
// TolvexMainForm (mode 6: question catalogue). Their catalogue, grammar and practice
// operations come from their own modules and are reached by name.
#pragma once

#include <QLineEdit>
#include <QProgressBar>

#include "catalogue/main_form.h"

namespace pellacor {

// Panels and controls both windows have in their catalogue panel.
struct CataloguePanel {
  QWidget* piChoiceQt = nullptr;
  QTreeWidget* treeQuestion = nullptr;
  QLabel* lbHint = nullptr;
  QLabel* lbCatalogueMissing = nullptr;
  QWidget* piQuestion = nullptr;
  QVector<QWidget*> bottomControls;  // level rows and legend: they move up on a small screen
};

class GrammarGuideForm : public MainForm {
  Q_OBJECT
 public:
  explicit GrammarGuideForm(QWidget* parent = nullptr);
  int currentView() const { return currentView_; }  // 1 = grammar, 2 = catalogue, 0 = start page
  Q_INVOKABLE void DeleteMenu() { bookSelected_ = false; }
  void setBookSelected(bool selected) { bookSelected_ = selected; }
  void selectFunction(const QString& tag);
  CRadioGroup& functionSelector() { return opFunction_; }

 protected:
  void buildControls() override;
  void enterMainView() override;
  void applySmallScreenLayout() override;
  QString helpFile() const override { return QStringLiteral("ovrelle.chm"); }

 private:
  CataloguePanel cat_;
  QWidget* piDir = nullptr;
  QWidget* piDirHead = nullptr;
  QWidget* piGrammarTitle = nullptr;
  QTreeWidget* treeGrammar = nullptr;
  QLineEdit* teSearch = nullptr;
  HtmlView* wbSearch = nullptr;
  QVector<QWidget*> dirBottom_;
  CRadioGroup opFunction_, opSearchMode_;
  int currentView_ = 0;
};

class TolvexMainForm : public MainForm {
  Q_OBJECT
 public:
  explicit TolvexMainForm(QWidget* parent = nullptr);
  Q_INVOKABLE void ToSearchMode();
  QString CurQtLibFile, CurIdxFile;

 protected:
  void buildControls() override;
  void enterMainView() override;
  void applySmallScreenLayout() override;
  QString helpFile() const override { return QStringLiteral("plovik9.chm::htmlsrc/ovrelle.htm"); }

 private:
  CataloguePanel cat_;
};

// Creates, loads and shows the main window of the mode (start-up's last step).
MainForm* showMainWindow(int mode);

}  // namespace pellacor
