// qv620 cups: the PPD of a printer for CUPS, and its CUPS queue made, updated or removed.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>

#include "cli/command_context.h"
#include "cli/exit_status.h"
#include "cli/file_problem.h"
#include "cli/print_command.h"
#include "cli/printer_access.h"
#include "cli/usage.h"
#include "common/paper_table.h"
#include "common/printer_model.h"
#include "cups/cups_queue.h"
#include "cups/ppd_writer.h"
#include "platform/spooler/spooler.h"

namespace qv::cli {
namespace {

// Writes a printer's PPD, or sets up or removes a CUPS queue. RunCupsCommand has Parse turn the
// arguments into a CupsArguments; ppd and install then both collect the model, papers and default
// settings through SourceOf and pass them to cups::WritePpd. Install puts the result in a
// temporary file for cups::InstallQueue, while remove works on the queue name alone and opens no
// printer. A failed step comes back as an empty optional or false, which the caller turns into an
// exit status.
int Usage(std::ostream& err, const std::string& message) { return UsageError(err, "cups", message); }

// name is a printer for ppd and install but a queue for remove. An empty option field means the
// option was not given.
struct CupsArguments {
  std::string word;
  std::string name;
  std::string output, queue, uri, server;
};

// Options and words may come in any order, and a repeated option keeps its last value. Values must
// be separate arguments: "--output=x" is refused as unknown.
std::optional<CupsArguments> Parse(const std::vector<std::string>& args, std::ostream& err) {
  CupsArguments parsed;
  std::vector<std::string> words;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string* target = arg == "--output"   ? &parsed.output
                          : arg == "--queue"  ? &parsed.queue
                          : arg == "--uri"    ? &parsed.uri
                          : arg == "--server" ? &parsed.server
                                              : nullptr;
    if (target != nullptr) {
      // Empty values are refused because the checks further down read an empty field as "not
      // given".
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        Usage(err, arg + " needs a value");
        return std::nullopt;
      }
      *target = args[++i];
    } else if (!arg.empty() && arg[0] == '-') {
      Usage(err, "unknown option " + arg);
      return std::nullopt;
    } else {
      words.push_back(arg);
    }
  }
  // The count is tested first, so words[0] and words[1] exist wherever they are read.
  if (words.size() != 2 || (words[0] != "ppd" && words[0] != "install" && words[0] != "remove")) {
    Usage(err, "cups needs ppd, install or remove and a name");
    return std::nullopt;
  }
  parsed.word = words[0];
  parsed.name = words[1];
  // ppd takes only --output, remove only --server, and install everything except --output.
  const bool optionsFit = (parsed.word == "ppd" && parsed.queue.empty() && parsed.uri.empty() && parsed.server.empty()) ||
                          (parsed.word == "install" && parsed.output.empty()) ||
                          (parsed.word == "remove" && parsed.output.empty() && parsed.queue.empty() && parsed.uri.empty());
  if (!optionsFit) {
    Usage(err, "an option that cups " + parsed.word + " does not take");
    return std::nullopt;
  }
  return parsed;
}

// What the PPD is made of: the printer's model, papers and default job settings.
std::optional<cups::PpdSource> SourceOf(const std::string& printerName, std::string& port, std::ostream& err) {
  // Reading needs no more than use access. port is an extra result, filled in once the model is
  // known.
  ScopedPrinter printer = OpenPrinterByName(printerName, PRINTER_ACCESS_USE, err);
  if (!printer) return std::nullopt;
  const auto buffer = GetPrinterInfo2(printer.get());
  if (!buffer) {
    err << "qv620: printer \"" << printerName << "\" cannot be read" << LastErrorSuffix() << "\n";
    return std::nullopt;
  }
  // The structure's string pointers lead into buffer, so the names are converted while it is still
  // alive.
  const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer->data());
  const auto model = ModelFromDriverName(Utf8Of(info->pDriverName));
  if (!model) {
    err << "qv620: printer \"" << printerName << "\" is not a QV-620 or QV-610\n";
    return std::nullopt;
  }
  port = Utf8Of(info->pPortName);
  const std::optional<PaperTable> table = ReadPaperTable(printer.get());
  // An empty table counts as a failure too, so a returned source has at least one paper.
  if (!table || table->count() == 0) {
    err << "qv620: the papers of printer \"" << printerName << "\" cannot be read\n";
    return std::nullopt;
  }
  cups::PpdSource source;
  source.model = *model;
  for (std::size_t i = 0; i < table->count(); ++i) source.papers.push_back((*table)[i]);
  // Only the printer is set, so the defaults carry no job options from a command line.
  PrintOptions options;
  options.printer = printerName;
  if (!BuildPrintSettings(options, source.defaults, err)) return std::nullopt;
  return source;
}

// Closing before the test brings out errors of the last buffered write; a failed open shows in the
// same result.
bool WriteText(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  return static_cast<bool>(file);
}

// The default queue name: the printer's name with what CUPS does not take in a name replaced.
std::string QueueNameOf(const std::string& printer) {
  std::string queue;
  for (unsigned char c : printer) {
    // c is unsigned, so UTF-8 bytes from 0x80 up are kept instead of counting as below the space.
    // "Label 1/2" becomes "Label_1_2".
    const bool refused = c <= ' ' || c == 0x7F || c == '/' || c == '\\' || c == '?' || c == '\'' || c == '"' || c == '#';
    queue += refused ? '_' : static_cast<char>(c);
  }
  return queue.substr(0, 127);
}

int Install(const CupsArguments& args, std::ostream& out, std::ostream& err) {
  std::string port;
  const auto source = SourceOf(args.name, port, err);
  if (!source) return kExitFailure;
  cups::QueueRequest request;
  request.server = args.server;
  // Only the default name is cleaned; a --queue name goes on as typed.
  request.queue = args.queue.empty() ? QueueNameOf(args.name) : args.queue;
  request.info = args.name;
  request.deviceUri = args.uri;
  if (request.deviceUri.empty()) {
    // socket:// as it is; a file: port or a device path is a file device to CUPS.
    const std::string path = port.rfind("file:", 0) == 0 ? port.substr(5) : port;
    request.deviceUri = !path.empty() && path[0] == '/' ? "file://" + path : port;
  }
  // mkdtemp writes the final name over the X's, so this has to be a writable array.
  char directory[] = "/tmp/qv620-ppd-XXXXXX";
  if (::mkdtemp(directory) == nullptr) {
    err << "qv620: cannot make a temporary folder for the PPD\n";
    return kExitFailure;
  }
  request.ppdPath = std::string(directory) + "/queue.ppd";
  const bool written = WriteText(request.ppdPath, cups::WritePpd(*source));
  std::string error;
  // The outcome is kept instead of returned at once, so the clean-up below runs after success and
  // failure alike.
  const bool installed = written && cups::InstallQueue(request, error);
  // The file goes first, because rmdir removes only an empty folder.
  std::remove(request.ppdPath.c_str());
  ::rmdir(directory);
  if (!written) {
    err << "qv620: cannot write the PPD\n";
    return kExitFailure;
  }
  if (!installed) {
    // The scheduler's reason says when it refused a file: device.
    err << "qv620: the CUPS queue \"" << request.queue << "\" cannot be set up: " << error << '\n';
    return kExitFailure;
  }
  out << "CUPS queue \"" << request.queue << "\" prints to " << request.deviceUri << " with " << source->papers.size()
      << " papers\n";
  return kExitSuccess;
}

}  // namespace

int RunCupsCommand(CommandContext& context) {
  const auto args = Parse(context.args, context.err);
  if (!args) return kExitUsage;
  if (args->word == "ppd") {
    std::string port;
    const auto source = SourceOf(args->name, port, context.err);
    if (!source) return kExitFailure;
    const std::string ppd = cups::WritePpd(*source);
    if (args->output.empty()) {
      context.out << ppd;
      return kExitSuccess;
    }
    if (!WriteText(args->output, ppd)) {
      context.err << "qv620: cannot write " << args->output << WriteProblem(args->output) << '\n';
      return kExitFailure;
    }
    return kExitSuccess;
  }
  // Parse lets three words through, so whatever passes this line is remove.
  if (args->word == "install") return Install(*args, context.out, context.err);
  std::string error;
  // The name is used as typed, without QueueNameOf: the default queue of printer "Label 1" is
  // removed as "Label_1".
  if (!cups::RemoveQueue(args->server, args->name, error)) {
    context.err << "qv620: the CUPS queue \"" << args->name << "\" cannot be removed: " << error << '\n';
    return kExitFailure;
  }
  context.out << "removed CUPS queue \"" << args->name << "\"\n";
  return kExitSuccess;
}

}  // namespace qv::cli
