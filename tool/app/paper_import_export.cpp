// File dialogs of paper-information export and import.
#include "tool/app/paper_import_export.h"

#include <QFileDialog>
#include <cstring>
#include <memory>

#include "papers/store_failure.h"

namespace qv::app {

using namespace qv::papers;

namespace {
// Runs the save and open dialogs for paper-information files and passes the path picked on to
// ExportPapers or ImportPapers. One builder sets up what both dialogs share, and Chosen turns a
// dialog run into a path that is empty when nothing was picked, where both commands stop. Import
// compares the tool's records before and after, because the result of ImportPapers tells whether
// the table was stored, not whether it changed.
QFileDialog* MakeDialog(QWidget* parent, const char* title, QFileDialog::AcceptMode mode) {
  auto* dialog = new QFileDialog(parent, QString::fromUtf8(title));
  dialog->setAcceptMode(mode);
  dialog->setNameFilter(QString::fromUtf8("用紙情報ﾌｧｲﾙ(*.ldt)"));
  // A name typed without an extension gets this one: "papers" becomes "papers.LDT".
  dialog->setDefaultSuffix(QStringLiteral("LDT"));
  dialog->setWindowModality(Qt::ApplicationModal);
  return dialog;
}

std::filesystem::path Chosen(QFileDialog& dialog) {
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return std::filesystem::path(dialog.selectedFiles().first().toStdString());
}
}  // namespace

QFileDialog* MakeExportDialog(QWidget* parent) {
  QFileDialog* dialog = MakeDialog(parent, "用紙情報の保存", QFileDialog::AcceptSave);
  dialog->setObjectName(QStringLiteral("ExportPapers"));
  dialog->setFileMode(QFileDialog::AnyFile);  // its folder must exist; a file is asked about
  return dialog;
}

QFileDialog* MakeImportDialog(QWidget* parent) {
  QFileDialog* dialog = MakeDialog(parent, "用紙情報の読み込み", QFileDialog::AcceptOpen);
  dialog->setObjectName(QStringLiteral("ImportPapers"));
  dialog->setFileMode(QFileDialog::ExistingFile);
  return dialog;
}

void ExportPapersWithDialog(PaperTool& tool, QWidget* parent) {
  // Deletes the dialog on return; left to its parent, one more would pile up with each export.
  std::unique_ptr<QFileDialog> dialog(MakeExportDialog(parent));
  std::filesystem::path path = Chosen(*dialog);
  if (path.empty()) return;
  ExportPapers(tool, path);
}

bool ImportPapersWithDialog(PaperTool& tool, LabelImage* image, QWidget* parent) {
  std::unique_ptr<QFileDialog> dialog(MakeImportDialog(parent));
  std::filesystem::path path = Chosen(*dialog);
  if (path.empty()) return false;
  // A copy, since the import may change the tool's table.
  std::vector<PaperRecord> before = tool.records();
  bool stored = ImportPapers(tool, path, image, /*askFirst=*/true);
  std::vector<PaperRecord> after = tool.records();
  // Sizes come first so that memcmp reads equal lengths, and two empty tables never reach it. A
  // file whose papers equal the current ones byte for byte counts as not replaced.
  bool replaced = before.size() != after.size() ||
                  (!before.empty() && std::memcmp(before.data(), after.data(), before.size() * sizeof(PaperRecord)) != 0);
  // Read and taken, but the printer did not take it: the table stays in memory.
  if (replaced && !stored) WarnStoreFailed(tool);
  return replaced;
}

}  // namespace qv::app
