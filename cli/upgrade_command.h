// qv620 printer upgrade NAME, run by the printer command.
#pragma once

#include <string>
#include <vector>

#include "cli/command_context.h"

namespace qv::cli {

// args: the words after "printer upgrade".
int RunPrinterUpgrade(const std::vector<std::string>& args, CommandContext& context);

}  // namespace qv::cli
