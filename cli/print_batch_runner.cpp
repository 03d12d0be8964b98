// qv620 print FILE.lim with a table, the drawing part: the design drawn once per label with
// that label's texts.
#include "cli/exit_status.h"
#include "cli/print_batch.h"
#include "cli/print_pages.h"
#include "label/image_document.h"
#include "label/object_painter.h"

namespace qv::cli {

int RunLabelBatchJob(const PrintOptions& options, const JobSettings& settings, ScopedPrinter& printer,
                     image::CQV620PAPDoc& document, const std::vector<LabelTexts>& labels, CommandContext& context) {
  if (!PreparePrintJob(options, context.err)) return kExitFailure;
  PrepareTextDrawing();
  std::vector<graphics::PageDrawer> pages;
  pages.reserve(labels.size());
  for (const LabelTexts& texts : labels) {
    // Pages are drawn one after another: each puts its texts into the design first.
    pages.push_back([&document, &texts](QPainter& painter, const graphics::PageGeometry&) {
      for (int i = 0; i < document.count(); ++i) {
        if (document.object(i).kind() == image::ObjectKind::Text) document.setText(i, texts[static_cast<std::size_t>(i)]);
      }
      image::DrawForPrinter(painter, document);
    });
  }
  return RunPrintPages(options, settings, printer, pages, context);
}

}  // namespace qv::cli
