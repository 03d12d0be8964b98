// qv620 decode: lists a printer command stream and draws what each head prints.
#pragma once

#include "cli/commands.h"

namespace qv::cli {

inline constexpr char kDecodeUsage[] = "qv620 decode FILE [--json] [--png PREFIX]";

// qv620 decode FILE [--json] [--png PREFIX]
int DecodeCommand(CommandContext& context);

}  // namespace qv::cli
