// qv620 print FILE.lim with a table or a count: options, the table and every label's texts,
// all checked before anything is sent.
#include "cli/print_batch.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>

#include "cli/bounded_read.h"
#include "cli/exit_status.h"
#include "cli/file_problem.h"
#include "cli/number_argument.h"
#include "cli/print_label.h"
#include "platform/codepage/codepage.h"
#include "label/image_document.h"
#include "label/placeholders.h"

namespace qv::cli {
namespace {

// Turns a table or a count into the finished texts of each label. TakeBatchOptions lifts the batch
// options out of the argument list, and PrintLabelBatch reads the table, cuts it to the chosen
// rows and passes the batch to PrintLabelImage. Once the design is open, PrintOpenLabelBatch
// expands the texts of the whole batch and only then calls RunLabelBatchJob, so a bad text in the
// last label stops the job before its first page.
constexpr int kMostLabels = 100000;
// The largest start plus a label's index stays far inside long long, so the running number cannot
// overflow.
constexpr long long kLargestStart = 999999999999LL;

// Returns false in every case, so TakeOption can report and fail in one statement;
// TakeBatchOptions drops the result and returns nullopt itself.
bool Usage(std::ostream& err, const std::string& message) {
  err << "qv620: " << message << "\nusage: qv620 " << kPrintBatchUsage << '\n';
  return false;
}

// Without a dash the first substr takes the whole value and one number serves as both ends: "7" is
// row 7 alone, "3-5" is rows 3 to 5, and "5-3" is refused. The upper limit of 10,000,000 fits an
// int, so the casts lose nothing. The table is not read yet, so PrintLabelBatch compares the rows
// with its size later.
bool ParseRows(const std::string& value, BatchOptions& batch) {
  const std::size_t dash = value.find('-');
  const auto from = ParseInteger(value.substr(0, dash), 1, kMostLabels * 100LL);
  const auto to = dash == std::string::npos ? from : ParseInteger(value.substr(dash + 1), 1, kMostLabels * 100LL);
  if (!from || !to || *to < *from) return false;
  batch.firstRow = static_cast<int>(*from);
  batch.lastRow = static_cast<int>(*to);
  return true;
}

bool TakeOption(const std::string& name, const std::string& value, BatchOptions& batch, std::ostream& err) {
  // The batch itself records what was already given. For --data this works because an empty value
  // is refused below, so a non-empty string means the option was seen.
  const bool repeated = (name == "--data" && !batch.data.empty()) || (name == "--rows" && batch.firstRow) ||
                        (name == "--count" && batch.count) || (name == "--start" && batch.start);
  if (repeated) return Usage(err, name + " given twice");
  if (value.empty()) return Usage(err, name + " needs a value");
  if (name == "--data") {
    batch.data = value;
  } else if (name == "--rows") {
    if (!ParseRows(value, batch)) return Usage(err, "--rows takes FROM-TO (rows counted from 1), not \"" + value + "\"");
  } else if (name == "--count") {
    const auto count = ParseInteger(value, 1, kMostLabels);
    if (!count) return Usage(err, "--count must be 1 … " + std::to_string(kMostLabels) + ", not \"" + value + "\"");
    batch.count = static_cast<int>(*count);
  } else {
    // Only --start is left here, because TakeBatchOptions passes on no names but the four. Zero is
    // a valid start, unlike for --count.
    const auto start = ParseInteger(value, 0, kLargestStart);
    if (!start) return Usage(err, "--start must be 0 … " + std::to_string(kLargestStart) + ", not \"" + value + "\"");
    batch.start = *start;
  }
  return true;
}

// Numbered as qv620 image lists the objects.
std::string ObjectName(std::size_t index) { return "text object " + std::to_string(index); }

// The object's text as the editor keeps it, up to its first zero byte.
std::string_view StoredText(const image::DrawingObject& object) {
  // The returned view points into the object's own string and must not outlive it. Without a zero
  // byte, find gives npos and the whole text is kept.
  const std::string& text = object.text;
  return std::string_view(text).substr(0, text.find('\0'));
}

// UTF-8 to the system code page; nullopt when a character has no place in it.
std::optional<std::string> ToSystemCodePage(const std::string& utf8) {
  const std::u16string wide = Utf8ToWide(utf8);
  // WideCharToMultiByte fails on a length of zero, and the size check below would then report an
  // empty text as one that cannot be written.
  if (wide.empty()) return std::string();
  const auto* units = reinterpret_cast<const WCHAR*>(wide.data());
  const int length = static_cast<int>(wide.size());
  BOOL usedDefault = FALSE;
  // The first call only measures and the second fills the buffer. usedDefault turns true when a
  // character had to be replaced by the default one, which makes the whole text a refusal instead
  // of printing a substitute.
  const int size = WideCharToMultiByte(CP_ACP, 0, units, length, nullptr, 0, nullptr, &usedDefault);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, units, length, bytes.data(), size, nullptr, &usedDefault);
  if (usedDefault || size <= 0) return std::nullopt;
  return bytes;
}

}  // namespace

// Changes args only on success, leaving the other arguments in their order for ParsePrintOptions.
// Both "--count=5" and "--count 5" are taken.
std::optional<BatchOptions> TakeBatchOptions(std::vector<std::string>& args, std::ostream& err) {
  BatchOptions batch;
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") {  // everything after it is a printer or file name
      // Copies from the "--" itself onwards, so the later parser still sees the marker.
      rest.insert(rest.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
      break;
    }
    // Splits at the first equals sign, so "--data=a=b.csv" names the file "a=b.csv".
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    if (name != "--data" && name != "--rows" && name != "--count" && name != "--start") {
      rest.push_back(arg);
      continue;
    }
    std::string value;
    if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      // Takes the next argument whatever it looks like, and the increment keeps the loop from
      // reading it again as an argument of its own.
      value = args[++i];
    } else {
      Usage(err, name + " needs a value");
      return std::nullopt;
    }
    if (!TakeOption(name, value, batch, err)) return std::nullopt;
  }
  // Combinations are checked after the loop because the options may come in any order.
  if (!batch.data.empty() && batch.count) {
    Usage(err, "--count is for labels without a table: with --data each row is a label");
    return std::nullopt;
  }
  if (batch.firstRow && batch.data.empty()) {
    Usage(err, "--rows chooses rows of the --data table");
    return std::nullopt;
  }
  if (batch.start && batch.data.empty() && !batch.count) {
    Usage(err, "--start goes with --data or --count");
    return std::nullopt;
  }
  args = std::move(rest);
  return batch;
}

// Stops at the first problem, when labels may already be partly filled, so its content counts only
// after a true result.
bool ExpandLabelTexts(const LabelBatch& batch, const std::vector<image::DrawingObject>& objects,
                      std::vector<LabelTexts>& labels, std::string& error) {
  // The design's texts in UTF-8 once: braces can be the second byte of a double-byte character.
  std::vector<std::optional<std::string>> designs;
  // designs runs parallel to objects. An empty entry marks an object whose stored text is copied
  // unchanged, which covers the non-text objects too.
  for (const image::DrawingObject& object : objects) {
    const bool text = object.kind() == image::ObjectKind::Text;
    const std::string utf8 = text ? WideToUtf8(AnsiToWide(StoredText(object))) : std::string();
    // Texts without braces print exactly as stored.
    designs.push_back(utf8.find_first_of("{}") != std::string::npos ? std::optional(utf8) : std::nullopt);
  }
  const image::CsvTable* table = batch.table ? &*batch.table : nullptr;
  // A table gives one label per row, so a table without rows gives no labels.
  const std::size_t count = table ? table->rows.size() : static_cast<std::size_t>(batch.options.count.value_or(1));
  labels.assign(count, LabelTexts{});
  for (std::size_t label = 0; label < count; ++label) {
    const image::CsvRow* row = table ? &table->rows[label] : nullptr;
    // The label index is added to the start: with --start 500 the third label is numbered 502, and
    // without --start the numbers begin at 1.
    const image::PlaceholderValues values{table ? &table->columns : nullptr, row ? &row->fields : nullptr,
                                          batch.options.start.value_or(1) + static_cast<long long>(label)};
    const std::string where = row ? " (row " + std::to_string(label + 1) + ", line " + std::to_string(row->line) + ")"
                                  : " (label " + std::to_string(label + 1) + ")";
    LabelTexts& texts = labels[label];
    for (std::size_t i = 0; i < objects.size(); ++i) {
      if (!designs[i]) {
        // Non-text objects get an entry as well, because RunLabelBatchJob looks texts up by object
        // index and a skipped one would shift those after it.
        texts.push_back(objects[i].text);
        continue;
      }
      std::string problem;
      const std::optional<std::string> text = image::ExpandPlaceholders(*designs[i], values, problem);
      if (!text) {
        error = ObjectName(i) + ": " + problem;  // the design's own fault: the same on every label
        return false;
      }
      const std::optional<std::string> bytes = ToSystemCodePage(*text);
      if (!bytes) {
        error = ObjectName(i) + where + ": \"" + *text +
                "\" has characters that the font's code page (the system code page, CP932) cannot write";
        return false;
      }
      texts.push_back(*bytes);
    }
  }
  return true;
}

int PrintLabelBatch(const PrintOptions& options, const BatchOptions& batchOptions, CommandContext& context) {
  LabelBatch batch{batchOptions, std::nullopt};
  if (!batchOptions.data.empty()) {
    // A folder opens as a stream and throws when read; a device or pipe may never end.
    const std::string& path = batchOptions.data;
    if (const std::string problem = ReadProblem(path); !problem.empty()) {
      context.err << "qv620: cannot read " << path << problem << '\n';
      return kExitFailure;
    }
    std::ifstream file(path, std::ios::binary);
    std::error_code regularError;
    const bool regular = std::filesystem::is_regular_file(path, regularError);
    // When the file type cannot be found out, is_regular_file gives false and the device limit
    // applies.
    const std::size_t limit = regular ? kMostFileBytes : kMostDeviceBytes;
    std::vector<std::uint8_t> read;
    if (!file || file.bad()) {
      context.err << "qv620: cannot read " << path << '\n';
      return kExitFailure;
    }
    if (!ReadBounded(file, limit, read)) {
      context.err << "qv620: cannot read " << path << ": more than " << limit / kMegabyte << " MB"
                  << (regular ? "" : " from a device or pipe") << ", not a table\n";
      return kExitFailure;
    }
    // Checked again after reading: an error part way would otherwise pass a cut-off table on as a
    // complete one.
    if (file.bad()) {
      context.err << "qv620: cannot read " << path << '\n';
      return kExitFailure;
    }
    const std::string bytes(read.begin(), read.end());
    std::string error;
    batch.table = image::ReadCsvTable(bytes, error);
    if (!batch.table) {
      context.err << "qv620: " << batchOptions.data << ": " << error << '\n';
      return kExitFailure;
    }
    if (batchOptions.firstRow) {
      auto& rows = batch.table->rows;
      // ParseRows sets both row numbers together, so lastRow holds a value here. This check, with
      // its FROM <= TO rule, keeps both erases below in range.
      if (static_cast<std::size_t>(*batchOptions.lastRow) > rows.size()) {
        context.err << "qv620: --rows " << *batchOptions.firstRow << '-' << *batchOptions.lastRow << ": "
                    << batchOptions.data << " has " << rows.size() << (rows.size() == 1 ? " row\n" : " rows\n");
        return kExitFailure;
      }
      // The tail goes first, so the positions at the front still hold: for 3-5 of 10 rows, rows 6
      // to 10 are erased, then the first two, which leaves three.
      rows.erase(rows.begin() + *batchOptions.lastRow, rows.end());
      rows.erase(rows.begin(), rows.begin() + (*batchOptions.firstRow - 1));
    }
  }
  // batch is a local variable, so the pointer is valid only until this call returns.
  return PrintLabelImage(options, context, &batch);
}

int PrintOpenLabelBatch(const PrintOptions& options, const JobSettings& settings, ScopedPrinter& printer,
                        const LabelBatch& batch, image::CQV620PAPDoc& document, CommandContext& context) {
  std::vector<LabelTexts> labels;
  std::string error;
  if (!ExpandLabelTexts(batch, document.objects(), labels, error)) {
    context.err << "qv620: " << options.files.front() << ": " << error << '\n';
    return kExitFailure;
  }
  // The page drawers made there keep references into labels, so the vector must stay alive and
  // unchanged until the job returns.
  return RunLabelBatchJob(options, settings, printer, document, labels, context);
}

}  // namespace qv::cli
