// qv620 print FILE.lim --data TABLE / --count N: one label per row of a table (or N numbered
// labels) from one design, its placeholders filled in, all in one job.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "cli/print_command.h"
#include "label/csv_table.h"
#include "label/drawing_object.h"

namespace qv::image {
class CQV620PAPDoc;
}

namespace qv::cli {

inline constexpr char kPrintBatchUsage[] =
    "print PRINTER FILE.lim (--data TABLE.csv [--rows FROM-TO] | --count N) [--start N] [--copies N] "
    "[--set NAME=VALUE]... [--output FILE|-] [--preview PNG] [--timeout SECONDS] [--dialog]";

struct BatchOptions {
  std::string data;                      // --data: the CSV table, a label per row
  std::optional<int> firstRow, lastRow;  // --rows FROM-TO, rows counted from 1 below the header
  std::optional<int> count;              // --count: labels without a table
  std::optional<long long> start;        // --start: the first label's running number
  bool any() const { return !data.empty() || count || start || firstRow; }
};

// Takes --data, --rows, --count and --start out of args; nullopt after a usage error.
std::optional<BatchOptions> TakeBatchOptions(std::vector<std::string>& args, std::ostream& err);

// The texts of one label, by object index (system code page; non-text objects keep theirs).
using LabelTexts = std::vector<std::string>;

// A batch made ready to print: the table read and cut to its rows.
struct LabelBatch {
  BatchOptions options;
  std::optional<image::CsvTable> table;
};

// Every label's texts, each checked: placeholders known and the result writable in the system
// code page the fonts take. False with error set, naming the object and the row.
bool ExpandLabelTexts(const LabelBatch& batch, const std::vector<image::DrawingObject>& objects,
                      std::vector<LabelTexts>& labels, std::string& error);

// Reads and checks the table, then prints the design once per label. Exit status.
int PrintLabelBatch(const PrintOptions& options, const BatchOptions& batch, CommandContext& context);

// After the design is open and the settings made (see PrintLabelImage): expands and prints.
int PrintOpenLabelBatch(const PrintOptions& options, const JobSettings& settings, ScopedPrinter& printer,
                        const LabelBatch& batch, image::CQV620PAPDoc& document, CommandContext& context);

// The drawing part (Qt): one page per label, the design's texts replaced by the label's.
int RunLabelBatchJob(const PrintOptions& options, const JobSettings& settings, ScopedPrinter& printer,
                     image::CQV620PAPDoc& document, const std::vector<LabelTexts>& labels, CommandContext& context);

}  // namespace qv::cli
