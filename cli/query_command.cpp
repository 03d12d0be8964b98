// qv620 query PRINTER [--set NAME=VALUE ...]: whether job settings can be printed on the
// printer (the driver's DevQueryPrintEx), with the reason when not.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "cli/command_context.h"
#include "cli/exit_status.h"
#include "cli/model_offers.h"
#include "cli/printer_access.h"
#include "cli/query_ui_library.h"
#include "cli/usage.h"
#include "common/job_settings_fields.h"
#include "platform/codepage/codepage.h"
#include "platform/spooler/spooler.h"

namespace qv::cli {
namespace {

constexpr char kCommand[] = "query";
constexpr DWORD kReasonUnits = 256;

struct QueryArguments {
  std::string printer;
  std::vector<std::string> assignments;  // NAME=VALUE
};

// "--set NAME=VALUE" (or "--set=NAME=VALUE") may be given any number of times.
std::optional<QueryArguments> ParseQueryArguments(const std::vector<std::string>& args, std::ostream& err) {
  QueryArguments parsed;
  std::vector<std::string> words;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--set") {
      if (i + 1 >= args.size()) {
        UsageError(err, kCommand, "--set needs NAME=VALUE");
        return std::nullopt;
      }
      parsed.assignments.push_back(args[++i]);
    } else if (arg.rfind("--set=", 0) == 0) {
      parsed.assignments.push_back(arg.substr(6));
    } else if (arg.size() > 1 && arg[0] == '-') {
      UsageError(err, kCommand, "unknown option " + arg);
      return std::nullopt;
    } else {
      words.push_back(arg);
    }
  }
  if (words.size() != 1) {
    UsageError(err, kCommand, "query needs one printer name");
    return std::nullopt;
  }
  parsed.printer = words[0];
  return parsed;
}

std::optional<std::int64_t> ParseNumber(const std::string& text) {
  if (text.empty()) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 0);  // decimal, 0x hex
  if (errno != 0 || end != text.c_str() + text.size()) return std::nullopt;
  return value;
}

// The printer's stored default settings in this driver's layout; without usable ones, an
// empty record of that layout.
JobSettings StoredSettings(HANDLE printer) {
  JobSettings settings{};
  settings.pub.dmSpecVersion = DM_SPECVERSION_401;
  settings.pub.dmDriverVersion = kDriverVersion;
  settings.pub.dmSize = kPublicSettingsSize;
  settings.pub.dmDriverExtra = kPrivateSettingsSize;
  const auto buffer = GetPrinterInfo2(printer);
  if (buffer) {
    const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer->data());
    if (info->pDevMode) CopyJobSettings(info->pDevMode, &settings.pub);
  }
  return settings;
}

// Applies "NAME=VALUE" or "NAME[INDEX]=VALUE" to a public, private or colour adjustment field.
bool ApplyAssignment(JobSettings& settings, const std::string& assignment, std::ostream& err) {
  const auto equals = assignment.find('=');
  if (equals == std::string::npos || equals == 0) {
    err << "qv620: --set needs NAME=VALUE, not \"" << assignment << "\"\n";
    return false;
  }
  std::string name = assignment.substr(0, equals);
  const std::string value = assignment.substr(equals + 1);
  int element = 0;
  if (const auto bracket = name.find('['); bracket != std::string::npos && name.back() == ']') {
    const auto index = ParseNumber(name.substr(bracket + 1, name.size() - bracket - 2));
    if (!index || *index < 0 || *index > 255) {
      err << "qv620: \"" << name << "\" has no valid index\n";
      return false;
    }
    element = static_cast<int>(*index);
    name = name.substr(0, bracket);
  }
  const SettingsField* field = FindSettingsField(PublicSettingsFields(), name);
  if (!field) field = FindSettingsField(PrivateSettingsFields(), name);
  if (!field) field = FindSettingsField(ColorAdjustmentFields(), name);
  if (!field || field->kind == SettingsFieldKind::ColorAdjustment || field->kind == SettingsFieldKind::Paper) {
    err << "qv620: unknown setting \"" << name << "\" (see qv620 settings for the names that can be set)\n";
    return false;
  }
  if (element >= field->count) {
    err << "qv620: \"" << name << "\" has no element " << element << " (index 0 … " << field->count - 1 << ")\n";
    return false;
  }
  if (field->kind == SettingsFieldKind::Text) {
    field->setText(settings, Utf8ToWide(value));
    return true;
  }
  const auto number = ParseNumber(value);
  if (!number || *number < field->min || *number > field->max) {
    err << "qv620: " << name << " must be a whole number " << field->min << " … " << field->max << ", not \"" << value
        << "\"\n";
    return false;
  }
  field->set(settings, element, *number);
  return true;
}

}  // namespace

int RunQueryCommand(CommandContext& context) {
  const auto parsed = ParseQueryArguments(context.args, context.err);
  if (!parsed) return kExitUsage;
  ScopedPrinter printer = OpenPrinterByName(parsed->printer, PRINTER_ACCESS_USE, context.err);
  if (!printer) return kExitFailure;

  // The printer's default settings as its driver makes them, then the fields given.
  std::u16string device = Utf8ToWide(parsed->printer);
  JobSettings settings{};
  if (DocumentPropertiesW(nullptr, printer.get(), device.data(), &settings.pub, nullptr, DM_OUT_BUFFER) < 0) {
    // A driver that cannot make settings (its description unreadable, say) is still asked, so
    // that it gives its own reason.
    settings = StoredSettings(printer.get());
  }
  std::vector<std::string> names;
  for (const std::string& assignment : parsed->assignments) {
    if (!ApplyAssignment(settings, assignment, context.err)) return kExitUsage;
    names.push_back(assignment.substr(0, assignment.find_first_of("=[")));
  }
  if (!SettingsFitTheModel(parsed->printer, settings, names, context.err)) return kExitUsage;

  auto library = UiLibrary::ForPrinter(printer.get(), parsed->printer, context.err);
  if (!library) return kExitFailure;
  auto query = library->entry<DevQueryPrintExFn>(kDevQueryPrintExName);
  if (!query) {
    context.err << "qv620: the driver of printer \"" << parsed->printer << "\" answers no print queries\n";
    return kExitFailure;
  }
  // The sizes given may claim a record larger than the settings: the query reads within a
  // buffer of the size claimed, zero beyond the settings.
  const std::size_t claimed = static_cast<std::size_t>(settings.pub.dmSize) + settings.pub.dmDriverExtra;
  std::vector<BYTE> record(std::max(claimed, sizeof(settings)), 0);
  std::memcpy(record.data(), &settings, sizeof(settings));

  std::vector<WCHAR> reason(kReasonUnits, u'\0');
  DEVQUERYPRINT_INFO info{};
  info.cbSize = sizeof(info);
  info.Level = 1;
  info.hPrinter = printer.get();
  info.pDevMode = reinterpret_cast<DEVMODEW*>(record.data());
  info.pszErrorStr = reason.data();
  info.cchErrorStr = kReasonUnits;
  if (query(&info)) {
    context.out << "OK\n";
    return kExitSuccess;
  }
  context.out << WideToUtf8(std::u16string_view(reason.data(), WideLength(reason.data(), kReasonUnits))) << "\n";
  return kExitFailure;
}

}  // namespace qv::cli
