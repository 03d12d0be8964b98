// Usage text of qv620 and its commands.
#include "cli/usage.h"

#include "cli/commands.h"
#include "cli/exit_status.h"

#include <ostream>
#include <sstream>
#include <string>

namespace qv::cli {
namespace {

// Prints usage text from the command table, one line at a time with the program name in front, for
// the general help, a command's help and usage errors. All of them go through WriteLines, so a
// command's usage lines look the same everywhere apart from their prefix.
void WriteLines(std::ostream& out, const char* usage, const char* prefix) {
  std::istringstream lines(usage);
  std::string line;
  while (std::getline(lines, line)) {
    // Lines may name the program themselves.
    if (line.rfind("qv620 ", 0) == 0) line.erase(0, 6);
    // The name is added after any leading one was cut, so "qv620 papers" and "papers" both print
    // it once.
    out << prefix << "qv620 " << line << '\n';
  }
}

}  // namespace

void WriteUsage(std::ostream& out) {
  out << "usage: qv620 [--home DIR] COMMAND [ARGUMENTS]\n"
         "\n"
         "  --home DIR   use the store in DIR instead of $QV620_HOME\n"
         "  --help       show this text\n"
         "  --version    show the version\n"
         "\n"
         "commands:\n";
  for (const Command& command : Commands()) WriteLines(out, command.usage, "  ");
  out << "\n"
         "qv620 COMMAND --help explains a command's arguments. Errors go to stderr as \"qv620: ...\";\n"
         "the exit status is 0 on success, 1 on a failure and 2 for a wrong command line.\n";
}

void WriteCommandUsage(std::ostream& out, const Command& command) {
  WriteLines(out, command.usage, "usage: ");
}

void WriteCommandHelp(std::ostream& out, const Command& command) {
  WriteCommandUsage(out, command);
  // Details are optional; a command without them shows its usage lines alone.
  if (command.details != nullptr) out << '\n'
                                      << command.details;
}

int UsageError(std::ostream& err, const char* commandName, const std::string& message) {
  err << "qv620: " << message << '\n';
  // A name that matches no command still gives the message and status 2, just without usage lines.
  for (const Command& command : Commands()) {
    if (std::string(command.name) == commandName) WriteCommandUsage(err, command);
  }
  return kExitUsage;
}

}  // namespace qv::cli
