// qv620 printer list | add | remove | default | set: the installed printers.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <sstream>
#include <string_view>

#include "cli/arguments.h"
#include "cli/command_context.h"
#include "cli/default_port.h"
#include "cli/exit_status.h"
#include "cli/json_writer.h"
#include "cli/port_folder.h"
#include "cli/printer_access.h"
#include "cli/upgrade_command.h"
#include "cli/usage.h"
#include "platform/base/lasterror.h"
#include "platform/codepage/codepage.h"
#include "platform/spooler/spooler.h"
#include "platform/spooler/store_transaction.h"
#include "platform/spooler/write_check.h"

namespace qv::cli {
namespace {

// Lists, adds, removes and changes the installed printers through the spooler's calls.
// RunPrinterCommand picks the action from the first argument, has the rest parsed with the options
// that action takes, and hands them to one function whose return value is the exit status. Names
// and ports travel as UTF-8 and are turned into UTF-16 at the spooler calls. The actions that
// change something read the result back or verify the write before they report success on
// context.out, while problems go to context.err. Strings read from the spooler point into the
// buffer that came with them, so they are used or copied while that buffer lives.
constexpr char kCommand[] = "printer";
// What the spooler takes as a printer name, besides the checks made here first.
constexpr char kPrinterNameRule[] = "at most 220 bytes, no comma or backslash";

// One listed printer, copied out as UTF-8 so that both output forms work from the same rows and no
// longer need the spooler's buffer.
struct PrinterEntry {
  std::string name;
  std::string driver;
  std::string port;
  bool isDefault;
  int timeout;  // stored port timeout in seconds, 0 for the defaults
};

// Asks twice: the call without a buffer only reports the size needed, the second fills a buffer of
// that size. The result is empty when there is no default printer or either step fails, so callers
// must not take an empty name for a printer.
std::u16string DefaultPrinterName() {
  DWORD size = 0;
  GetDefaultPrinterW(nullptr, &size);
  if (size == 0) return {};
  std::u16string buffer(size, u'\0');
  if (!GetDefaultPrinterW(buffer.data(), &size)) return {};
  // The reported size counts the terminating NUL. Rebuilding from c_str() drops it, as "Lab" comes
  // back in 4 units but must have length 3 to compare equal to other strings.
  return std::u16string(buffer.c_str());
}

// A port as it is stored: a job file named from the working directory would land wherever a
// later job is started, so a relative file: path is made absolute.
std::string StoredPort(std::string port) {
  constexpr std::string_view kFilePort = "file:";
  // The size test comes first so that the character after the prefix exists; a bare "file:" passes
  // through unchanged, as do "file:/tmp/a.prn" and ports of other kinds. Run in /home/u,
  // "file:out/../a.prn" becomes "file:/home/u/a.prn".
  if (port.size() > kFilePort.size() && port.starts_with(kFilePort) && port[kFilePort.size()] != '/') {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(port.substr(kFilePort.size()), error);
    // When the working directory cannot be found the port stays as it was given; the error_code
    // form reports this without throwing.
    if (!error) port = std::string(kFilePort) + absolute.lexically_normal().string();
  }
  return port;
}

// A file: port in a folder that is not there would only fail at the first job.
bool RefuseMissingPortFolder(const std::string& port, std::ostream& err) {
  // True means refused and already explained on err, so a caller only has to return its failure
  // status.
  if (PortFolderExists(port)) return false;
  err << "qv620: cannot print to the port \"" << port << "\": " << ErrorText(ERROR_PATH_NOT_FOUND) << "\n";
  return true;
}

// The port stored for the printer; nullopt when there is no such printer (or it cannot be read).
std::optional<std::string> StoredPortOf(const std::string& name) {
  const std::u16string wideName = Utf8ToWide(name);
  HANDLE handle = nullptr;
  if (!OpenPrinterW(wideName.c_str(), &handle, nullptr)) return std::nullopt;
  ScopedPrinter printer(handle);
  const auto info = GetPrinterInfo2(printer.get());
  if (!info) return std::nullopt;
  // Utf8Of makes a std::string, which outlives info and the printer handle when both end here.
  return Utf8Of(reinterpret_cast<const PRINTER_INFO_2W*>(info->data())->pPortName);
}

int List(const ParsedArguments& parsed, CommandContext& context) {
  if (!parsed.words.empty()) return UsageError(context.err, kCommand, "printer list takes no names");
  DWORD returned = 0;
  // The lambda runs once for the size and again for the data; returned is captured by reference
  // and so holds the count from the last call made.
  const auto buffer = QueryWithSize([&returned](BYTE* data, DWORD size, DWORD* needed) {
    return EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, data, size, needed, &returned);
  });
  if (!buffer) {
    if (ReportStoreFailure(GetLastError(), context.err)) return kExitFailure;
    context.err << "qv620: the printers cannot be listed" << LastErrorSuffix() << "\n";
    return kExitFailure;
  }
  // The count is trusted only if the buffer is large enough for that many records. Otherwise the
  // list is shown as empty, and the loop below never reads past the end.
  if (buffer->size() < static_cast<std::size_t>(returned) * sizeof(PRINTER_INFO_2W)) returned = 0;
  const std::u16string defaultName = DefaultPrinterName();
  std::vector<PrinterEntry> printers;
  const auto* infos = reinterpret_cast<const PRINTER_INFO_2W*>(buffer->data());
  for (DWORD i = 0; i < returned; ++i) {
    const PRINTER_INFO_2W& info = infos[i];
    // Either sign is enough: the attribute on the record, or a name equal to the default
    // printer's. A null name or an empty default name never matches.
    const bool isDefault = (info.Attributes & PRINTER_ATTRIBUTE_DEFAULT) != 0 ||
                           (info.pPrinterName && !defaultName.empty() && defaultName == info.pPrinterName);
    const std::string name = Utf8Of(info.pPrinterName);
    // The printer is opened only to read its timeout. The messages of a failed opening are dropped
    // here, and the printer is still listed, with timeout 0.
    std::ostringstream ignored;
    const ScopedPrinter printer = OpenPrinterByName(name, PRINTER_ACCESS_USE, ignored);
    const int timeout = printer ? StoredPortTimeout(printer.get()) : 0;
    printers.push_back({name, Utf8Of(info.pDriverName), Utf8Of(info.pPortName), isDefault, timeout});
  }
  if (parsed.has("--json")) {
    JsonWriter json(context.out);
    json.beginArray();
    for (const PrinterEntry& printer : printers) {
      json.beginObject();
      json.key("name");
      json.string(printer.name);
      json.key("driver");
      json.string(printer.driver);
      json.key("port");
      json.string(printer.port);
      json.key("default");
      json.boolean(printer.isDefault);
      json.key("timeout");
      // A stored 0 stands for the defaults and is written as null, so a reader cannot mistake it
      // for a wait of no seconds; 45 is written as 45. The text form below leaves the timeout out.
      if (printer.timeout > 0) {
        json.number(printer.timeout);
      } else {
        json.null();
      }
      json.endObject();
    }
    json.endArray();
  } else {
    // "*" marks the default printer; then name, driver and port, separated by tabs.
    for (const PrinterEntry& printer : printers) {
      context.out << (printer.isDefault ? "* " : "  ") << printer.name << '\t' << printer.driver << '\t'
                  << printer.port << '\n';
    }
  }
  return kExitSuccess;
}

// "QV-620" and "QV-610", or the driver names themselves.
std::u16string DriverForModel(const std::string& model) {
  if (model == "QV-620" || model == "ZAM QV-620") return u"ZAM QV-620";
  if (model == "QV-610" || model == "ZAM QV-610") return u"ZAM QV-610";
  // Empty tells Add that the model is unknown. The comparison is exact, so "qv-620" ends here too.
  return {};
}

// The spooler's refusal of a port that printer add and printer set were given; returns 1.
int UnknownPort(const std::string& port, std::ostream& err) {
  err << "qv620: \"" << port << "\" is not a port (file:PATH, socket://HOST:PORT or a device path)\n";
  return kExitFailure;
}

// Checks the words, model, name and port before the spooler is asked to add anything. Bad
// arguments return a usage status, while a missing port folder or a refusal by the spooler returns
// kExitFailure.
int Add(const ParsedArguments& parsed, CommandContext& context) {
  if (parsed.words.size() != 1) return UsageError(context.err, kCommand, "printer add needs one printer name");
  const std::string& name = parsed.words[0];
  const std::string* model = parsed.option("--model");
  if (!model) return UsageError(context.err, kCommand, "printer add needs --model QV-620 or --model QV-610");
  std::u16string driver = DriverForModel(*model);
  if (driver.empty()) {
    context.err << "qv620: unknown model \"" << *model << "\" (QV-620 or QV-610)\n";
    return kExitUsage;
  }
  if (name.empty()) {
    context.err << "qv620: the printer name is empty\n";
    return kExitUsage;
  }
  // Checked before the name is used to derive the default port, converted to UTF-16 or written
  // into a message of success.
  if (!IsUtf8(name)) {
    context.err << "qv620: the printer name is not valid UTF-8 text\n";
    return kExitUsage;
  }
  if (HoldsControlCharacter(name)) {
    context.err << "qv620: the printer name holds a control character (a tab, a newline or the like)\n";
    return kExitUsage;
  }
  const std::string* givenPort = parsed.option("--port");
  const std::string store = qv::spooler::StoreDirectory();
  std::string port = StoredPort(givenPort ? *givenPort : DefaultPortFor(store, name));
  if (port.empty()) {
    context.err << "qv620: the port is empty\n";
    return kExitUsage;
  }
  // Only a port from the command line is held to this. The folder for the default port is created
  // further down, once the printer has been added.
  if (givenPort && RefuseMissingPortFolder(port, context.err)) return kExitFailure;

  // The record holds plain pointers into these strings and driver, so all three must stay alive
  // and unchanged until AddPrinterW returns.
  std::u16string wideName = Utf8ToWide(name);
  std::u16string widePort = Utf8ToWide(port);
  PRINTER_INFO_2W info{};
  info.pPrinterName = wideName.data();
  info.pDriverName = driver.data();
  info.pPortName = widePort.data();
  ScopedPrinter handle(AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&info)));
  if (!handle) {
    // Kept at once, because the calls that follow could replace the thread's last error before the
    // cases below compare it.
    const DWORD error = GetLastError();
    if (ReportStoreFailure(error, context.err)) return kExitFailure;
    if (error == ERROR_PRINTER_ALREADY_EXISTS) {
      context.err << "qv620: printer \"" << name << "\" already exists\n";
    } else if (error == ERROR_INVALID_PRINTER_NAME) {
      context.err << "qv620: \"" << name << "\" is not a valid printer name (" << kPrinterNameRule << ")\n";
    } else if (error == ERROR_UNKNOWN_PORT) {
      // The status it returns is not needed here, since the shared return below gives the same
      // one.
      UnknownPort(port, context.err);
    } else {
      context.err << "qv620: printer \"" << name << "\" cannot be added (" << ErrorText(error) << ")\n";
    }
    return kExitFailure;
  }
  // Reads the printer back by name. A missing or unreadable printer gives nullopt, which is
  // unequal to any port, so it is caught by the same test as a port that differs.
  if (StoredPortOf(name) != port) {
    context.err << "qv620: printer \"" << name << "\" was not stored\n";
    return kExitFailure;
  }
  if (!givenPort) {
    // The job file's directory; a failure here shows as a port failure when printing.
    qv::spooler::CreatePrivateDirectories((std::filesystem::path(store) / "output").string());
  }
  context.out << "added printer \"" << name << "\" (" << WideToUtf8(driver) << ", " << port << ")\n";
  return kExitSuccess;
}

int Remove(const ParsedArguments& parsed, CommandContext& context) {
  if (parsed.words.size() != 1) return UsageError(context.err, kCommand, "printer remove needs one printer name");
  const std::string& name = parsed.words[0];
  // Full access is asked for because the handle is used to delete the printer; OpenPrinterByName
  // has already told of a failure.
  ScopedPrinter handle = OpenPrinterByName(name, PRINTER_ALL_ACCESS, context.err);
  if (!handle) return kExitFailure;
  if (!DeletePrinter(handle.get())) {
    if (ReportStoreFailure(GetLastError(), context.err)) return kExitFailure;
    context.err << "qv620: printer \"" << name << "\" cannot be removed" << LastErrorSuffix() << "\n";
    return kExitFailure;
  }
  // Looks the name up again: success is reported only when it no longer yields a stored port.
  if (StoredPortOf(name)) {
    context.err << "qv620: printer \"" << name << "\" is still stored\n";
    return kExitFailure;
  }
  context.out << "removed printer \"" << name << "\"\n";
  return kExitSuccess;
}

int MakeDefault(const ParsedArguments& parsed, CommandContext& context) {
  if (parsed.words.size() != 1) return UsageError(context.err, kCommand, "printer default needs one printer name");
  const std::string& name = parsed.words[0];
  // Opening first gives the usual message for an unknown name, and the handle is needed again
  // below to read the stored name.
  ScopedPrinter handle = OpenPrinterByName(name, PRINTER_ACCESS_USE, context.err);
  if (!handle) return kExitFailure;
  if (!SetDefaultPrinterW(Utf8ToWide(name).c_str())) {
    if (ReportStoreFailure(GetLastError(), context.err)) return kExitFailure;
    context.err << "qv620: printer \"" << name << "\" cannot be made the default" << LastErrorSuffix() << "\n";
    return kExitFailure;
  }
  // The store keeps the printer's name as it was added, whatever case was typed here.
  const auto info = GetPrinterInfo2(handle.get());
  // Compares the new default with the name in the printer's own record rather than with the typed
  // one: after "lab" for a printer added as "Lab", both sides read "Lab". Passing through Utf8Of
  // also turns a null name into an empty string.
  if (!info || DefaultPrinterName() != Utf8ToWide(Utf8Of(reinterpret_cast<const PRINTER_INFO_2W*>(info->data())->pPrinterName))) {
    context.err << "qv620: printer \"" << name << "\" was not stored as the default\n";
    return kExitFailure;
  }
  context.out << "\"" << name << "\" is the default printer\n";
  return kExitSuccess;
}

// Stores how long jobs wait for the printer's port: seconds, or "default" (the value 0).
int SetTimeout(HANDLE printer, const std::string& name, const std::string& given, CommandContext& context) {
  // The text must be "default" or have passed ParsePortTimeout already, as Set makes sure, because
  // seconds is dereferenced below without another test.
  const std::optional<int> seconds = given == "default" ? std::optional<int>(0) : ParsePortTimeout(given);
  const DWORD stored = static_cast<DWORD>(seconds.value_or(0));
  // SetPrinterDataW returns its error code directly, so status is examined here and not
  // GetLastError().
  const DWORD status = SetPrinterDataW(printer, qv::spooler::kPortTimeoutValue, REG_DWORD,
                                       reinterpret_cast<const BYTE*>(&stored), sizeof stored);
  if (ReportStoreFailure(status, context.err)) return kExitFailure;
  if (status != ERROR_SUCCESS) {
    context.err << "qv620: the timeout of printer \"" << name << "\" cannot be changed (" << ErrorText(status) << ")\n";
    return kExitFailure;
  }
  // Read back: a store short of room may keep less than was written.
  if (StoredPortTimeout(printer) != *seconds) {
    context.err << "qv620: the timeout of printer \"" << name << "\" was not stored\n";
    return kExitFailure;
  }
  if (stored == 0) {
    context.out << "printer \"" << name << "\" waits for its port as long as by default (30 s to connect, 60 s while sending)\n";
  } else {
    context.out << "printer \"" << name << "\" waits up to " << stored << " s for its port\n";
  }
  return kExitSuccess;
}

// Changes the port, the timeout or both over one handle. The port goes first, and if that fails
// the timeout is left alone.
int Set(const ParsedArguments& parsed, CommandContext& context) {
  if (parsed.words.size() != 1) return UsageError(context.err, kCommand, "printer set needs one printer name");
  const std::string* givenPort = parsed.option("--port");
  const std::string* givenTimeout = parsed.option("--timeout");
  if (!givenPort && !givenTimeout) return UsageError(context.err, kCommand, "printer set needs --port PORT or --timeout SECONDS");
  // Everything is checked before anything is stored.
  if (givenTimeout && *givenTimeout != "default" && !ParsePortTimeout(*givenTimeout)) {
    context.err << "qv620: " << PortTimeoutProblem(*givenTimeout) << " (or default)\n";
    return kExitUsage;
  }
  const std::string& name = parsed.words[0];
  // Empty when no --port was given, so each later use of port is guarded by givenPort.
  const std::string port = givenPort ? StoredPort(*givenPort) : std::string();
  if (givenPort && port.empty()) {
    context.err << "qv620: the port is empty\n";
    return kExitUsage;
  }
  if (givenPort && RefuseMissingPortFolder(port, context.err)) return kExitFailure;
  ScopedPrinter handle = OpenPrinterByName(name, PRINTER_ALL_ACCESS, context.err);
  if (!handle) return kExitFailure;
  if (givenPort) {
    // The details are read and stored back as one edit: another program's change in between is
    // neither lost nor stored over.
    qv::spooler::StoreTransaction edit;
    auto buffer = GetPrinterInfo2(handle.get());
    if (!buffer) {
      context.err << "qv620: printer \"" << name << "\" cannot be read" << LastErrorSuffix() << "\n";
      return kExitFailure;
    }
    std::u16string widePort = Utf8ToWide(port);
    auto* info = reinterpret_cast<PRINTER_INFO_2W*>(buffer->data());
    // Only this field is replaced; the rest of the record goes back as it was read. The pointer
    // leads into widePort, which must live until SetPrinterW has returned.
    info->pPortName = widePort.data();
    qv::spooler::WriteCheck stored;
    // The edit is committed only after SetPrinterW succeeded; otherwise the spooler's last error
    // is taken. Both ways leave one code in error for the cases below.
    DWORD error = SetPrinterW(handle.get(), 2, buffer->data(), 0) ? edit.Commit() : GetLastError();
    // Verified after the commit, since before it the change is not yet finished. The check object
    // was made ahead of SetPrinterW so that it spans the write.
    if (error == ERROR_SUCCESS) error = stored.Verify();
    if (error != ERROR_SUCCESS) {
      if (ReportStoreFailure(error, context.err)) return kExitFailure;
      if (error == ERROR_UNKNOWN_PORT) return UnknownPort(port, context.err);
      context.err << "qv620: the port of printer \"" << name << "\" cannot be changed (" << ErrorText(error) << ")\n";
      return kExitFailure;
    }
    context.out << "printer \"" << name << "\" prints to " << port << "\n";
  }
  return givenTimeout ? SetTimeout(handle.get(), name, *givenTimeout, context) : kExitSuccess;
}

}  // namespace

// Each action names the options it accepts: first the flags, then those that take a value.
// Arguments that do not parse end with kExitUsage before the action runs.
int RunPrinterCommand(CommandContext& context) {
  if (context.args.empty()) return UsageError(context.err, kCommand, "printer needs list, add, remove, default, set or upgrade");
  const std::string action = context.args[0];
  const std::vector<std::string> rest(context.args.begin() + 1, context.args.end());
  if (action == "list") {
    const auto parsed = ParseArguments(rest, {{"--json"}, {}, kCommand}, context.err);
    return parsed ? List(*parsed, context) : kExitUsage;
  }
  if (action == "add") {
    const auto parsed = ParseArguments(rest, {{}, {"--model", "--port"}, kCommand}, context.err);
    return parsed ? Add(*parsed, context) : kExitUsage;
  }
  if (action == "remove") {
    const auto parsed = ParseArguments(rest, {{}, {}, kCommand}, context.err);
    return parsed ? Remove(*parsed, context) : kExitUsage;
  }
  if (action == "default") {
    const auto parsed = ParseArguments(rest, {{}, {}, kCommand}, context.err);
    return parsed ? MakeDefault(*parsed, context) : kExitUsage;
  }
  if (action == "set") {
    const auto parsed = ParseArguments(rest, {{}, {"--port", "--timeout"}, kCommand}, context.err);
    return parsed ? Set(*parsed, context) : kExitUsage;
  }
  // Upgrade receives its arguments unparsed, unlike the other actions.
  if (action == "upgrade") return RunPrinterUpgrade(rest, context);
  return UsageError(context.err, kCommand, "unknown printer action \"" + action + "\"");
}

}  // namespace qv::cli
