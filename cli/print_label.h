// qv620 print with a label image file (.lim): printed the way the label editor prints it, on
// the file's paper and in its orientation.
#pragma once

#include "cli/print_command.h"

namespace qv::image {
class CQV620PAPDoc;
}

namespace qv::cli {

struct LabelBatch;

// True when one of the files to print is a label image file (its name ends in ".lim").
bool NamesLabelImageFile(const PrintOptions& options);

// Opens the label file against the printer's papers as the editor's Open does (its messages
// as errors), makes the job settings for its paper and orientation and prints it, or with a
// batch the labels of the batch.
int PrintLabelImage(PrintOptions options, CommandContext& context, const LabelBatch* batch = nullptr);

// The drawing part (Qt): the label at 600 dpi from the printable area's corner.
int RunLabelPrintJob(const PrintOptions& options, const JobSettings& settings, ScopedPrinter& printer,
                     const image::CQV620PAPDoc& document, CommandContext& context);

}  // namespace qv::cli
