// What the main window needs of the paper side: the paper list view in the right pane and the
// paper dialogs its commands open.
#pragma once

#include <QWidget>
#include <functional>

#include "papers/frame_selections.h"

class PaperPane {
 public:
  virtual ~PaperPane() = default;
  virtual QWidget* widget() = 0;
  // The list's rebuild from the tool's paper table.
  virtual void rebuild() = 0;
  virtual void selectRow(int index) = 0;
  virtual void runNewPaperWizard(QWidget* parent) = 0;
  virtual void runPaperEditDialog(QWidget* parent) = 0;
  virtual void importPapers(QWidget* parent) = 0;
  virtual void exportPapers(QWidget* parent) = 0;

  // Set by the main window before the pane is used.
  std::function<void(int)> makePaperCurrent;  // the list chose a paper
  std::function<void()> editPaper;            // the edit-paper command (a double-click)
  qv::papers::LabelImage* image = nullptr;    // for the list's own object question
};
