// qv620 print's drawing part shared by its sources of pages: the job from drawn pages to the
// port, the output file and the preview picture (Qt).
#pragma once

#include <iosfwd>
#include <vector>

#include "cli/print_command.h"
#include "platform/graphics/print_job.h"

namespace qv::cli {

// Checks that --output and --preview can be written and starts the off-screen drawing. False
// after writing the error.
bool PreparePrintJob(const PrintOptions& options, std::ostream& err);

// Prints the pages as one job with the settings and writes the preview. Returns the exit status.
int RunPrintPages(const PrintOptions& options, const JobSettings& settings,
                  const std::vector<graphics::PageDrawer>& pages, CommandContext& context);

}  // namespace qv::cli
