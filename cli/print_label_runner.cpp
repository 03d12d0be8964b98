// qv620 print FILE.lim, the drawing part: the label drawn as the editor prints it.
#include "cli/exit_status.h"
#include "cli/print_label.h"
#include "cli/print_pages.h"
#include "label/object_painter.h"

namespace qv::cli {

int RunLabelPrintJob(const PrintOptions& options, const JobSettings& settings, ScopedPrinter& printer,
                     const image::CQV620PAPDoc& document, CommandContext& context) {
  if (!PreparePrintJob(options, context.err)) return kExitFailure;
  PrepareTextDrawing();
  const std::vector<graphics::PageDrawer> page = {
      [&document](QPainter& painter, const graphics::PageGeometry&) { image::DrawForPrinter(painter, document); }};
  return RunPrintPages(options, settings, printer, page, context);
}

}  // namespace qv::cli
