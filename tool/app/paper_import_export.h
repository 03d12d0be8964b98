// Export and import of paper-information files (.ldt) through the file dialogs.
#pragma once

#include <QString>

#include "papers/paper_file.h"

class QFileDialog;
class QWidget;

namespace qv::app {

// The dialogs as the commands show them (filter, default extension, title, checks).
QFileDialog* MakeExportDialog(QWidget* parent);
QFileDialog* MakeImportDialog(QWidget* parent);

// Export: save dialog, then the tool's table written to the file chosen.
void ExportPapersWithDialog(qv::papers::PaperTool& tool, QWidget* parent);
// Import: open dialog, then the object question (image may be null), the file read, the
// question whether its papers replace the current ones, and the table stored as the printer's.
// True when the tool's table was replaced.
bool ImportPapersWithDialog(qv::papers::PaperTool& tool, qv::papers::LabelImage* image, QWidget* parent);

}  // namespace qv::app
