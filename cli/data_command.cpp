// qv620 data get | set: one stored value of a printer, as its type, size and bytes in hex.
#include <algorithm>
#include <ostream>

#include "cli/arguments.h"
#include "cli/command_context.h"
#include "cli/exit_status.h"
#include "cli/hex.h"
#include "cli/number_argument.h"
#include "cli/printer_access.h"
#include "cli/usage.h"
#include "platform/codepage/codepage.h"
#include "platform/spooler/spooler.h"
#include "platform/spooler/write_check.h"

namespace qv::cli {
namespace {

// Reads or stores one named value of a printer. RunDataCommand takes the action from the first
// argument, parses the rest with the options that action allows, and hands the result to Get or
// Set. Both open the printer by name, convert the value's name to wide characters and turn the
// spooler's status into a message and an exit status. Get prints the bytes as hex in the form that
// Set accepts for --binary.
constexpr char kCommand[] = "data";

// Types other than these two are shown by number, so a REG_SZ value prints as 1.
std::string TypeName(DWORD type) {
  if (type == REG_BINARY) return "REG_BINARY";
  if (type == REG_DWORD) return "REG_DWORD";
  return std::to_string(type);
}

int Get(const ParsedArguments& parsed, CommandContext& context) {
  if (parsed.words.size() != 2) return UsageError(context.err, kCommand, "data get needs a printer and a value name");
  const std::string& printerName = parsed.words[0];
  const std::string& valueName = parsed.words[1];
  ScopedPrinter printer = OpenPrinterByName(printerName, PRINTER_ACCESS_USE, context.err);
  if (!printer) return kExitFailure;
  const std::u16string wideValue = Utf8ToWide(valueName);

  DWORD type = 0;
  DWORD needed = 0;
  std::vector<BYTE> bytes;
  // A call without a buffer asks for the size: ERROR_MORE_DATA means there are bytes to fetch and
  // needed says how many. An empty value can succeed right here, and the loop is then skipped.
  DWORD status = GetPrinterDataW(printer.get(), wideValue.c_str(), &type, nullptr, 0, &needed);
  // The value may grow between the size query and the read when another process writes it.
  for (int attempt = 0; status == ERROR_MORE_DATA && attempt < 3; ++attempt) {
    bytes.assign(needed, 0);
    // needed goes in as the buffer's size and comes back as the value's current size, so the next
    // attempt allocates enough. If three attempts do not suffice, ERROR_MORE_DATA ends in the
    // general message below.
    status = GetPrinterDataW(printer.get(), wideValue.c_str(), &type, bytes.data(), needed, &needed);
  }
  if (status == ERROR_FILE_NOT_FOUND) {
    context.err << "qv620: printer \"" << printerName << "\" has no value \"" << valueName << "\"\n";
    return kExitFailure;
  }
  // A true result means the failure has been reported, so this comes before the general message to
  // avoid a second one.
  if (ReportStoreFailure(status, context.err)) return kExitFailure;
  if (status != ERROR_SUCCESS) {
    context.err << "qv620: value \"" << valueName << "\" of printer \"" << printerName
                << "\" cannot be read (" << ErrorText(status) << ")\n";
    return kExitFailure;
  }
  // The value may also have shrunk since the size query; this cuts off the unused zeros at the end
  // of the buffer.
  bytes.resize(std::min<std::size_t>(bytes.size(), needed));
  context.out << TypeName(type) << ' ' << bytes.size() << '\n'
              << ToHex(bytes) << '\n';
  return kExitSuccess;
}

int Set(const ParsedArguments& parsed, CommandContext& context) {
  if (parsed.words.size() != 2) return UsageError(context.err, kCommand, "data set needs a printer and a value name");
  const std::string& printerName = parsed.words[0];
  const std::string& valueName = parsed.words[1];
  const std::string* binary = parsed.option("--binary");
  const std::string* dword = parsed.option("--dword");
  // The two sides are equal when both options are given or neither is, so exactly one gets past
  // this.
  if ((binary != nullptr) == (dword != nullptr)) {
    return UsageError(context.err, kCommand, "data set needs either --binary HEX or --dword N");
  }
  if (valueName.empty()) {
    context.err << "qv620: the value name is empty\n";
    return kExitUsage;
  }

  // Everything is checked before the printer is touched, so bad input stores nothing.
  DWORD type = REG_BINARY;
  std::vector<BYTE> bytes;
  if (binary) {
    auto parsedBytes = ParseHex(*binary);
    if (!parsedBytes) {
      context.err << "qv620: \"" << *binary << "\" is not hexadecimal bytes (two digits 0-9, a-f per byte)\n";
      return kExitUsage;
    }
    bytes = std::move(*parsedBytes);
  } else {
    const auto value = ParseDword(*dword);
    if (!value) {
      context.err << "qv620: \"" << *dword << "\" is not a 32-bit number\n";
      return kExitUsage;
    }
    type = REG_DWORD;
    // Low byte first, whatever the machine's own order: 258 is 0x00000102 and is stored as 02 01
    // 00 00.
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<BYTE>(*value >> shift));
  }

  // Storing asks for full access, where Get makes do with use access.
  ScopedPrinter printer = OpenPrinterByName(printerName, PRINTER_ALL_ACCESS, context.err);
  if (!printer) return kExitFailure;
  const std::u16string wideValue = Utf8ToWide(valueName);
  // Created before the write so that it can judge that write afterwards.
  qv::spooler::WriteCheck stored;
  DWORD status = SetPrinterDataW(printer.get(), wideValue.c_str(), type, bytes.data(),
                                 static_cast<DWORD>(bytes.size()));
  // Verify runs only after a successful write, so it cannot replace an earlier error; its own
  // failure goes through the same reporting.
  if (status == ERROR_SUCCESS) status = stored.Verify();
  if (ReportStoreFailure(status, context.err)) return kExitFailure;
  if (status != ERROR_SUCCESS) {
    context.err << "qv620: value \"" << valueName << "\" of printer \"" << printerName
                << "\" cannot be stored (" << ErrorText(status) << ")\n";
    return kExitFailure;
  }
  return kExitSuccess;
}

}  // namespace

int RunDataCommand(CommandContext& context) {
  if (context.args.empty()) return UsageError(context.err, kCommand, "data needs get or set");
  const std::string action = context.args[0];
  const std::vector<std::string> rest(context.args.begin() + 1, context.args.end());
  if (action == "get") {
    // get allows no options, so both lists are empty.
    const auto parsed = ParseArguments(rest, {{}, {}, kCommand}, context.err);
    return parsed ? Get(*parsed, context) : kExitUsage;
  }
  if (action == "set") {
    // Set looks these two up by the same spelling, so a renamed option must change in both places.
    const auto parsed = ParseArguments(rest, {{}, {"--binary", "--dword"}, kCommand}, context.err);
    return parsed ? Set(*parsed, context) : kExitUsage;
  }
  return UsageError(context.err, kCommand, "unknown data action \"" + action + "\"");
}

}  // namespace qv::cli
