// The table of qv620 commands: each command is one function in a file of its own.
#pragma once

#include <vector>

#include "cli/command_context.h"

namespace qv::cli {

using CommandFn = int (*)(CommandContext& context);

struct Command {
  const char* name;  // first word: "printer", "data", "papers", "settings", "print", ...
  CommandFn run;
  const char* usage;              // one or more usage lines
  const char* details = nullptr;  // what the arguments mean, shown by qv620 COMMAND --help
};

// All commands, in the order the usage text lists them.
const std::vector<Command>& Commands();

}  // namespace qv::cli
