// qv620 decode: lists a printer command stream and draws what each head prints.
#pragma once

#include "cli/command_context.h"

namespace qv::cli {

inline constexpr char kDecodeUsage[] = "qv620 decode FILE [--json] [--png PREFIX [--colours HEAD1,HEAD2]]";

int DecodeCommand(CommandContext& context);

}  // namespace qv::cli
