// The paper list view and the paper dialogs in the main window.
#include "tool/app/form_list_pane.h"

#include "tool/app/create_form_wizard.h"
#include "tool/app/form_list.h"
#include "tool/app/paper_edit_dialog_window.h"
#include "tool/app/paper_import_export.h"

FormListPane::FormListPane(qv::papers::PaperTool& tool) : tool_(tool), list_(new qv::app::CFormList(tool, *this)) {
  QObject::connect(list_, &qv::app::CFormList::editPaperRequested, list_, [this] {
    if (editPaper) editPaper();
  });
}

FormListPane::~FormListPane() { delete list_; }

QWidget* FormListPane::widget() { return list_; }

void FormListPane::rebuild() {
  if (!initialised_) {
    initialised_ = true;
    list_->initialUpdate();
    return;
  }
  list_->rebuild();
}

void FormListPane::selectRow(int index) { list_->selectRow(index); }

void FormListPane::runNewPaperWizard(QWidget* parent) { qv::app::RunNewPaperWizard(tool_, parent); }

void FormListPane::runPaperEditDialog(QWidget* parent) { qv::app::RunPaperEditDialog(tool_, *this, parent); }

void FormListPane::importPapers(QWidget* parent) { qv::app::ImportPapersWithDialog(tool_, image, parent); }

void FormListPane::exportPapers(QWidget* parent) { qv::app::ExportPapersWithDialog(tool_, parent); }

// The table changed under the list (a reorder, cut or paste): the frame's paper bar follows
// through the tool's observers; the list shows the new rows.
void FormListPane::papersChanged() { list_->rebuild(); }
