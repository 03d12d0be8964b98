// Running qv620: options before the command, the command word and its arguments.
#include "cli/command_line.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <string_view>

#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/usage.h"
#include "platform/spooler/spooler.h"

namespace qv::cli {
namespace {

// Uses the store in directory (made absolute, so that ports derived from it stay valid when
// the working directory changes). False for an empty directory.
bool UseStore(const std::string& directory, std::ostream& err) {
  if (directory.empty()) {
    err << "qv620: --home needs a directory\n";
    return false;
  }
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(directory, error);
  qv::spooler::SetStoreDirectory(error ? directory : absolute.lexically_normal().string());
  return true;
}

// Set by the program's own entry: in-process callers (tests) get no store warning.
bool g_warnAboutOpenStore = false;

// A store other users can look into shows them every job printed: say so, with the fix.
void WarnIfStoreIsOpen(std::ostream& err) {
  const std::string store = qv::spooler::StoreDirectory();
  if (!std::filesystem::exists(std::filesystem::path(store) / "spooler.db")) return;
  if (!qv::spooler::OpenToOthers(store)) return;
  std::string quoted = "'";
  for (char c : store) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  quoted += "'";
  err << "qv620: warning: the printer store " << store
      << " can be read by other users; to make it private: chmod 700 " << quoted << "\n";
}

// "--help" or "-h" anywhere before "--" ("qv620 papers PRINTER add --help" included).
bool AsksForHelp(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--") return false;
    if (arg == "--help" || arg == "-h") return true;
  }
  return false;
}

int RunCommandLine(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  std::size_t next = 1;
  while (next < arguments.size()) {
    const std::string& arg = arguments[next];
    if (arg == "--help" || arg == "-h") {
      WriteUsage(out);
      return kExitSuccess;
    }
    if (arg == "--version") {
      out << "qv620 " << QV620_VERSION << '\n';
      return kExitSuccess;
    }
    if (arg == "--home") {
      if (next + 1 >= arguments.size()) {
        err << "qv620: --home needs a directory\n";
        return kExitUsage;
      }
      if (!UseStore(arguments[next + 1], err)) return kExitUsage;
      next += 2;
      continue;
    }
    if (arg.rfind("--home=", 0) == 0) {
      if (!UseStore(arg.substr(7), err)) return kExitUsage;
      ++next;
      continue;
    }
    if (!arg.empty() && arg[0] == '-') {
      err << "qv620: unknown option " << arg << "\n";
      WriteUsage(err);
      return kExitUsage;
    }
    break;
  }
  if (next >= arguments.size()) {
    WriteUsage(err);
    return kExitUsage;
  }
  const std::string& word = arguments[next];
  for (const Command& command : Commands()) {
    if (word != command.name) continue;
    CommandContext context{{arguments.begin() + static_cast<std::ptrdiff_t>(next) + 1, arguments.end()}, out, err};
    if (AsksForHelp(context.args)) {
      WriteCommandHelp(out, command);
      return kExitSuccess;
    }
    if (g_warnAboutOpenStore) WarnIfStoreIsOpen(err);
    return command.run(context);
  }
  err << "qv620: unknown command \"" << word << "\" (qv620 --help lists the commands)\n";
  return kExitUsage;
}

}  // namespace

int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  try {
    return RunCommandLine(arguments, out, err);
  } catch (const std::exception& exception) {
    err << "qv620: " << exception.what() << '\n';
    return kExitFailure;
  }
}

int Run(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 0; i < argc; ++i) arguments.emplace_back(argv[i] ? argv[i] : "");
  if (arguments.empty()) arguments.emplace_back("qv620");
  g_warnAboutOpenStore = true;
  const int status = Run(arguments, std::cout, std::cerr);
  std::cout.flush();
  // Output lost to a full disk or a closed file is a failure, whatever the command did.
  if (!std::cout) {
    std::cerr << "qv620: the output cannot be written\n";
    return status == kExitSuccess ? kExitFailure : status;
  }
  return status;
}

}  // namespace qv::cli
