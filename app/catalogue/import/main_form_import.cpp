// The main windows' side of importing questions ("添加题目").
#include "catalogue/import/import_qt_form.h"
#include "catalogue/main_form.h"

namespace pellacor {

void MainForm::btImportQt_Click() {
  auto* form = new ImportQtForm(this);
  form->SetCallingForm(this);
  form->open();
}

}  // namespace pellacor
