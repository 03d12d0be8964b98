// qv620 print's drawing part shared by its sources of pages: their drawers and the command's
// messages, progress line and preview picture around the print run (Qt).
#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "cli/print_command.h"
#include "platform/graphics/print_job.h"

namespace qv::cli {

// Checks that --output and --preview can be written and readies the job's clean-up. False
// after writing the error.
bool PreparePrintJob(const PrintOptions& options, std::ostream& err);

// Readies Qt's fonts for pages that draw text (labels); pictures and PDF pages need none.
void PrepareTextDrawing();

// Readies page `index` of the job for the printable area just before it is drawn (a picture
// is decoded then) and gives its drawer, which is let go once the page is drawn. False with
// error set (a message without the "qv620: ") abandons the job.
using PagePreparer = std::function<bool(std::size_t index, const graphics::PageGeometry& printable,
                                        graphics::PageDrawer& drawer, std::string& error)>;

// Prints pageCount pages as one job with the settings through the print run (to the port, the
// output file or standard output) and writes the preview. The job prints through the printer's
// handle the settings were read through (taken over), or opens the printer when it holds none.
// Returns the exit status.
int RunPrintPages(const PrintOptions& options, const JobSettings& settings, ScopedPrinter& printer,
                  std::size_t pageCount, const PagePreparer& prepare, CommandContext& context);

// The same for pages that are ready to draw.
int RunPrintPages(const PrintOptions& options, const JobSettings& settings, ScopedPrinter& printer,
                  const std::vector<graphics::PageDrawer>& pages, CommandContext& context);

}  // namespace qv::cli
