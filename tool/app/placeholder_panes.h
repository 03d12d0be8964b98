// Stand-ins for the right pane's views while the real paper list and image edit view are not
// part of the program: the papers as a plain list, and the current paper as an empty page.
#pragma once

#include <QTreeWidget>

#include "tool/app/image_pane.h"
#include "tool/app/paper_pane.h"
#include "tool/papers/paper_tool.h"

class PlainPaperList : public PaperPane {
 public:
  explicit PlainPaperList(qv::papers::PaperTool& tool);
  QWidget* widget() override { return tree_; }
  void rebuild() override;
  void selectRow(int index) override;
  void runNewPaperWizard(QWidget*) override {}
  void runPaperEditDialog(QWidget*) override {}
  void importPapers(QWidget*) override {}
  void exportPapers(QWidget*) override {}

 private:
  qv::papers::PaperTool& tool_;
  QTreeWidget* tree_;
};

class EmptyPageView : public ImagePane {
 public:
  explicit EmptyPageView(qv::papers::PaperTool& tool);
  QWidget* widget() override { return widget_; }
  int objectCount() const override { return 0; }
  int selectedObject() const override { return -1; }
  bool selectedIsText() const override { return false; }
  bool cornerMarksOn() const override { return false; }
  bool clipboardHoldsObjects() const override { return false; }
  void newDocument() override {}
  bool openFile(const QString&) override { return false; }
  bool canClose() override { return true; }
  void runCommand(int) override {}
  void layOut() override;
  void setCornerMarkMethod(int) override {}

 private:
  QWidget* widget_;
};
