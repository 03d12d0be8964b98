// qv620 print: options, and the job settings they make, all checked before anything is sent.
#include "cli/print_command.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>

#include "cli/arguments.h"
#include "cli/exit_status.h"
#include "cli/job_settings_dialog.h"
#include "cli/model_offers.h"
#include "cli/number_argument.h"
#include "cli/print_batch.h"
#include "cli/print_label.h"
#include "cli/printer_access.h"
#include "cli/usage.h"
#include "common/description.h"
#include "common/job_settings_fields.h"
#include "common/paper_table.h"
#include "platform/codepage/codepage.h"
#include "platform/spooler/spooler.h"

namespace qv::cli {
namespace {

// Turns the arguments of the print command into PrintOptions, then into the JobSettings of the
// named printer, and starts the job. PrintCommand sets the order: batch options are taken out, the
// rest is parsed, --set values are tried on a scratch record, and the work goes to
// PrintLabelBatch, PrintLabelImage or RunPrintJob. BuildPrintSettings works in layers, each
// overriding the one before: the printer's defaults, its stored settings, then the command line. A
// malformed command line ends in kExitUsage, a printer that cannot be opened or read in
// kExitFailure.
constexpr int kMostCopies = 9999;
// Print-area edges are whole millimetres on the largest paper (120 × 300 mm, either way round).
constexpr std::int64_t kLargestAreaEdge = 300;
// A channel window wider than the channel's range would match every colour.
constexpr std::int64_t kLargestTolerance = 255;

// Fields that describe the printer or the record rather than the job.
bool IsFixedField(const std::string& name) {
  return name == "signature" || name == "checksum" || name == "model" || name == "color_device";
}

// The field's own limits hold except for two names: "area" takes 0 to 300 and "tolerance" 0 to
// 255, so an area edge of 301 is refused by ApplySetting.
void RangeOf(const SettingsField& field, std::int64_t& min, std::int64_t& max) {
  min = field.min;
  max = field.max;
  if (std::string(field.name) == "area") {
    min = 0;
    max = kLargestAreaEdge;
  } else if (std::string(field.name) == "tolerance") {
    min = 0;
    max = kLargestTolerance;
  }
}

// Empty parts are kept, so there is one part more than there are commas: "1,,3" gives "1", "" and
// "3", and an empty text gives one empty part. ApplySetting compares this number with the field's
// count, so a missing value is not silently closed up.
std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return parts;
    start = comma + 1;
  }
}

// Parses all the parts before it writes the first, so a failed call leaves settings unchanged. It
// runs twice for each --set: on a scratch record in PrintCommand and on the printer's settings in
// BuildPrintSettings.
bool ApplySetting(JobSettings& settings, const std::string& name, const std::string& value, std::ostream& err) {
  const SettingsField* field = FindSettingsField(PrivateSettingsFields(), name);
  if (field == nullptr || IsFixedField(name) ||
      (field->kind != SettingsFieldKind::Number && field->kind != SettingsFieldKind::Colour) || field->set == nullptr) {
    // Names that qv620 settings shows but that come from elsewhere get told where.
    if (FindSettingsField(PublicSettingsFields(), name) != nullptr) {
      err << "qv620: --set does not take \"" << name
          << "\": --paper, --copies and --landscape set the job's public fields\n";
    } else if (name == "paper" || name.rfind("paper.", 0) == 0) {
      // Reached for "paper" and for names that begin with "paper."; rfind with position 0 can
      // match only at the start.
      err << "qv620: --set does not take \"" << name << "\": the paper comes from --paper (see qv620 papers)\n";
    } else {
      err << "qv620: unknown setting \"" << name << "\" (see qv620 settings for the names that can be set)\n";
    }
    return false;
  }
  std::int64_t min = 0;
  std::int64_t max = 0;
  RangeOf(*field, min, max);
  const std::vector<std::string> parts = SplitCommas(value);
  if (static_cast<int>(parts.size()) != field->count) {
    err << "qv620: " << name << " takes " << field->count << (field->count == 1 ? " value" : " values separated by commas")
        << ", not \"" << value << "\"\n";
    return false;
  }
  std::vector<std::int64_t> numbers;
  for (const std::string& part : parts) {
    const auto number = ParseInteger(part, min, max);
    if (!number) {
      err << "qv620: " << name << " must be ";
      if (field->kind == SettingsFieldKind::Colour) {
        err << "a colour 0x000000 … 0xFFFFFF (0xBBGGRR)";
      } else {
        err << "a whole number " << min << " … " << max;
      }
      err << ", not \"" << part << "\"\n";
      return false;
    }
    numbers.push_back(*number);
  }
  for (int i = 0; i < field->count; ++i) field->set(settings, i, numbers[static_cast<std::size_t>(i)]);
  return true;
}

// Tries the wanted text as a paper number first and as a name second. With 12 papers the numbers
// run from kFirstPaperNumber to kFirstPaperNumber + 11; a text outside that range, even one made
// of digits, is still compared with the names.
bool SelectPaper(HANDLE printer, JobSettings& settings, const std::string& wanted, const std::string& printerName,
                 std::ostream& err) {
  const std::optional<PaperTable> table = ReadPaperTable(printer);
  if (!table) {
    err << "qv620: the papers of printer \"" << printerName << "\" cannot be read\n";
    return false;
  }
  const auto count = static_cast<std::int64_t>(table->count());
  int number = 0;
  if (const auto given = ParseInteger(wanted, kFirstPaperNumber, kFirstPaperNumber + count - 1)) {
    number = static_cast<int>(*given);
  } else {
    const std::u16string name = Utf8ToWide(wanted);
    // Zero means not found, which relies on paper numbers being above zero. The loop ends at the
    // first match, so of two papers with the same name the earlier one is chosen.
    for (std::int64_t i = 0; i < count && number == 0; ++i) {
      if ((*table)[static_cast<std::size_t>(i)].nameString() == name) number = kFirstPaperNumber + static_cast<int>(i);
    }
  }
  if (number == 0) {
    err << "qv620: printer \"" << printerName << "\" has no paper \"" << wanted << "\" (see qv620 papers)\n";
    return false;
  }
  // dmFields tells a reader of the record which members are set; without this bit the paper size
  // could be ignored.
  settings.pub.dmFields |= DM_PAPERSIZE;
  settings.pub.dmPaperSize = static_cast<SHORT>(number);
  return true;
}

}  // namespace

// The callback take writes --set, --copies and --timeout into options during the parse. It returns
// an empty string for an accepted value and the text of the problem otherwise.
std::optional<PrintOptions> ParsePrintOptions(const std::vector<std::string>& args, std::ostream& err) {
  PrintOptions options;
  // Values are converted as they are read: a wrong one is refused before anything after it.
  const auto take = [&options](const ParsedArguments&, std::string_view name, const std::string& value) {
    if (name.empty()) return std::string();  // a printer or file name
    if (name == "--set") {
      // Splits at the first equals sign, so a value may contain more of them. An empty name is
      // refused here, while an empty value passes and is judged by ApplySetting.
      const std::size_t equals = value.find('=');
      if (equals == std::string::npos || equals == 0) return "--set needs NAME=VALUE, not \"" + value + "\"";
      options.settings.emplace_back(value.substr(0, equals), value.substr(equals + 1));
      return std::string();
    }
    if (value.empty()) return std::string(name) + " needs a value";
    if (name == "--copies") {
      const auto copies = ParseInteger(value, 1, kMostCopies);
      if (!copies) return "--copies must be 1 … 9999, not \"" + value + "\"";
      options.copies = static_cast<int>(*copies);
    } else if (name == "--timeout") {
      options.timeout = ParsePortTimeout(value);
      if (!options.timeout) return PortTimeoutProblem(value);
    }
    return std::string();
  };
  const std::optional<ParsedArguments> parsed = ParseArguments(
      args,
      {.switches = {"--landscape", "--actual-size", "--dialog"},
       .options = {"--paper", "--copies", "--set", "--output", "--preview", "--timeout"},
       .command = "print",
       .repeatable = {"--set"},
       .take = take,
       .singleDashWords = true},
      err);
  if (!parsed) return std::nullopt;
  const std::vector<std::string>& words = parsed->words;
  // The remaining options need no conversion, so they are fetched from the finished parse.
  options.landscape = parsed->has("--landscape");
  options.actualSize = parsed->has("--actual-size");
  options.dialog = parsed->has("--dialog");
  if (const std::string* paper = parsed->option("--paper")) options.paper = *paper;
  if (const std::string* output = parsed->option("--output")) options.output = *output;
  if (const std::string* preview = parsed->option("--preview")) options.preview = *preview;
  // The first word is the printer and the others are files, so two words are the least that can
  // print.
  if (words.size() < 2) {
    UsageError(err, "print", "print needs a printer name and at least one file");
    return std::nullopt;
  }
  options.printer = words[0];
  options.files.assign(words.begin() + 1, words.end());
  if (options.preview == kStandardStream) {
    UsageError(err, "print", "--preview needs a file name (- for standard output is --output's)");
    return std::nullopt;
  }
  // Standard input can be read to its end once; a second "-" would find nothing left.
  if (std::count(options.files.begin(), options.files.end(), kStandardStream) > 1) {
    UsageError(err, "print", "standard input (-) can be printed once only");
    return std::nullopt;
  }
  // The job and the picture are written over whatever is there: never over each other or a page.
  const auto same = [](const std::string& a, const std::string& b) {
    std::error_code error;
    // An option not given is an empty string and never matches, nor does "-". weakly_canonical
    // also accepts paths that do not exist yet, as an output file may not, and it makes "out.png"
    // and "./out.png" compare equal.
    return !a.empty() && !b.empty() && a != kStandardStream && b != kStandardStream &&
           std::filesystem::weakly_canonical(std::filesystem::absolute(a, error), error) ==
               std::filesystem::weakly_canonical(std::filesystem::absolute(b, error), error);
  };
  if (same(options.output, options.preview)) {
    UsageError(err, "print", "--output and --preview name the same file");
    return std::nullopt;
  }
  for (const std::string& file : options.files) {
    // Each file is held against both outputs, and --output is the one named if both would match.
    const char* option = same(file, options.output) ? "--output" : same(file, options.preview) ? "--preview"
                                                                                               : nullptr;
    if (option != nullptr) {
      UsageError(err, "print", std::string(option) + " names " + file + ", a file being printed");
      return std::nullopt;
    }
  }
  return options;
}

// opened may be null. Otherwise it receives the open printer only at the very end, so a failure
// leaves it untouched, while settings may by then be partly filled.
bool BuildPrintSettings(const PrintOptions& options, JobSettings& settings, std::ostream& err,
                        ScopedPrinter* opened) {
  // Access for use is enough to read the printer and print on it, so no administrator rights are
  // needed.
  ScopedPrinter printer = OpenPrinterByName(options.printer, PRINTER_ACCESS_USE, err);
  if (!printer) return false;
  const std::unique_ptr<Description> description = LoadPrinterDescription(printer.get(), options.printer, err);
  if (!description) return false;
  const std::u16string wideName = Utf8ToWide(options.printer);
  settings = JobSettings{};
  if (!DefaultJobSettings(settings, wideName.c_str(), *description)) {
    err << "qv620: the default settings of printer \"" << options.printer << "\" cannot be made\n";
    return false;
  }
  const auto printerBuffer = GetPrinterInfo2(printer.get());
  if (!printerBuffer) {
    err << "qv620: printer \"" << options.printer << "\" cannot be read" << LastErrorSuffix() << "\n";
    return false;
  }
  // Unusable stored settings leave the defaults, as the drivers do.
  const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(printerBuffer->data());
  // pDevMode is null for a printer without stored settings. It points into printerBuffer, which
  // has to stay alive until the merge is done.
  if (info->pDevMode) MergeJobSettings(printer.get(), settings, info->pDevMode, *description, kMergeStored);

  if (options.paper && !SelectPaper(printer.get(), settings, *options.paper, options.printer, err)) return false;
  // From here on the command line overrides what was merged; applied earlier, these values could
  // be replaced by the stored ones. The limit of 9999 copies fits a SHORT.
  if (options.copies) {
    settings.pub.dmFields |= DM_COPIES;
    settings.pub.dmCopies = static_cast<SHORT>(*options.copies);
  }
  if (options.landscape) {
    settings.pub.dmFields |= DM_ORIENTATION;
    settings.pub.dmOrientation = DMORIENT_LANDSCAPE;
  }
  // Applied in the order given, so when a setting is repeated the last value stays.
  for (const auto& [name, value] : options.settings) {
    if (!ApplySetting(settings, name, value, err)) return false;
  }
  if (opened != nullptr) *opened = std::move(printer);
  return true;
}

int PrintCommand(CommandContext& context) {
  // A copy, because TakeBatchOptions removes arguments from the list and context.args is to stay
  // as it was.
  std::vector<std::string> args = context.args;
  // Has to come before ParsePrintOptions, whose list of options does not include --data, --rows,
  // --count or --start.
  const std::optional<BatchOptions> batch = TakeBatchOptions(args, context.err);
  if (!batch) return kExitUsage;
  const std::optional<PrintOptions> options = ParsePrintOptions(args, context.err);
  if (!options) return kExitUsage;
  // For this command's jobs only: the command line may run more commands in one process.
  struct TimeoutForThisCommand {
    // Without --timeout this sets 0, the same value the destructor puts back on whichever return
    // ends the command.
    explicit TimeoutForThisCommand(std::optional<int> seconds) { qv::spooler::SetPortTimeout(seconds.value_or(0)); }
    ~TimeoutForThisCommand() { qv::spooler::SetPortTimeout(0); }
  } timeout(options->timeout);
  // A setting name or value that can never be right is a wrong command line, as in qv620 query.
  JobSettings scratch{};
  for (const auto& [name, value] : options->settings) {
    // The scratch record is thrown away; only the verdict matters. Refusing here gives kExitUsage
    // before a printer is opened, whereas the same refusal inside BuildPrintSettings would end as
    // kExitFailure.
    if (!ApplySetting(scratch, name, value, context.err)) return kExitUsage;
  }
  if (batch->any() && (options->files.size() != 1 || !NamesLabelImageFile(*options))) {
    context.err << "qv620: --data, --count, --rows and --start print a label image file (.lim)\nusage: qv620 "
                << kPrintBatchUsage << '\n';
    return kExitUsage;
  }
  // Tested before the plain label case: a batch also names a label image file, so in the other
  // order its table or count would be ignored.
  if (batch->any()) return PrintLabelBatch(*options, *batch, context);
  if (NamesLabelImageFile(*options)) return PrintLabelImage(*options, context);
  StartPreparingPages(options->files);
  JobSettings settings{};
  ScopedPrinter printer;
  // Keeps the printer that was opened for the settings, so RunPrintJob works with the same one.
  if (!BuildPrintSettings(*options, settings, context.err, &printer)) return kExitFailure;
  std::vector<std::string> names;
  // Only the names given with --set are collected for the model check, although the whole record
  // goes along.
  for (const auto& setting : options->settings) names.push_back(setting.first);
  if (!SettingsFitTheModel(options->printer, settings, names, context.err)) return kExitUsage;
  // Comes last, so the dialog starts from settings that already hold the command line's values.
  // Without a confirmation the command fails before RunPrintJob.
  if (options->dialog && !ConfirmJobSettings(options->printer, settings, context.err)) return kExitFailure;
  return RunPrintJob(*options, settings, printer, context);
}

}  // namespace qv::cli
