// qv620 print in a build without the Qt drawing layer: everything is checked, nothing printed.
#include <ostream>

#include "cli/exit_status.h"
#include "cli/print_batch.h"
#include "cli/print_command.h"
#include "cli/print_label.h"

namespace qv::cli {

// Takes the place of the drawing functions in a build without Qt: pages, a label or a batch of
// labels all end in RunPrintJob's one message and failure status.
void StartPreparingPages(const std::vector<std::string>&) {}

// The printer handle is not taken over, so the caller's ScopedPrinter still owns it afterwards.
int RunPrintJob(const PrintOptions&, const JobSettings&, ScopedPrinter&, CommandContext& context) {
  context.err << "qv620: this build of qv620 cannot print (it was built without Qt)\n";
  return kExitFailure;
}

int RunLabelPrintJob(const PrintOptions& options, const JobSettings& settings, ScopedPrinter& printer,
                     const image::CQV620PAPDoc&, CommandContext& context) {
  return RunPrintJob(options, settings, printer, context);
}

// The label texts go unused.
int RunLabelBatchJob(const PrintOptions& options, const JobSettings& settings, ScopedPrinter& printer,
                     image::CQV620PAPDoc&, const std::vector<LabelTexts>&, CommandContext& context) {
  return RunPrintJob(options, settings, printer, context);
}

}  // namespace qv::cli
