// The right pane's paper side as the program uses it: the paper list view and the paper
// dialogs, with the list's questions to the main window passed on to it.
#pragma once

#include "tool/app/paper_pane.h"
#include "papers/paper_list_host.h"
#include "papers/paper_tool.h"

namespace qv::app {
class CFormList;
}

class FormListPane : public PaperPane, private qv::papers::PaperListHost {
 public:
  explicit FormListPane(qv::papers::PaperTool& tool);
  ~FormListPane() override;

  QWidget* widget() override;
  void rebuild() override;
  void selectRow(int index) override;
  void runNewPaperWizard(QWidget* parent) override;
  void runPaperEditDialog(QWidget* parent) override;
  void importPapers(QWidget* parent) override;
  void exportPapers(QWidget* parent) override;

 private:
  // What the list and the dialogs ask of the main window.
  bool hasObjects() const override { return image && image->hasObjects(); }
  void empty() override {
    if (image) image->empty();
  }
  void makePaperCurrent(int index) override {
    if (PaperPane::makePaperCurrent) PaperPane::makePaperCurrent(index);
  }
  void papersChanged() override;

  qv::papers::PaperTool& tool_;
  qv::app::CFormList* list_;
  bool initialised_ = false;
};
