// The usage text, made from the command table.
#pragma once

#include <iosfwd>
#include <string>

namespace qv::cli {

struct Command;

// The whole usage: the general form, then every command's usage lines.
void WriteUsage(std::ostream& out);
// One command's usage lines, each as "usage: qv620 ...".
void WriteCommandUsage(std::ostream& out, const Command& command);
// qv620 COMMAND --help: the usage lines, then what the arguments mean.
void WriteCommandHelp(std::ostream& out, const Command& command);

// For commands: writes "qv620: MESSAGE" and the command's usage to err; returns exit status 2.
int UsageError(std::ostream& err, const char* commandName, const std::string& message);

}  // namespace qv::cli
