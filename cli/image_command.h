// qv620 image: lists a label image file's header and objects.
#pragma once

#include "cli/command_context.h"

namespace qv::cli {

inline constexpr char kImageUsage[] = "image FILE.lim [--json]";
inline constexpr char kImageDetails[] =
    "  lists the label image file: version, paper name and size, orientation, corner marks, then one\n"
    "  line per object (index, kind, position in 0.1 mm, view rectangle, pen, fill, corner sizes, font,\n"
    "  text with its line breaks as \\r\\n, bitmap path); --json gives {\"version\", \"paper\", \"orientation\",\n"
    "  \"corner_marks\", \"objects\": [...]}\n";

int ImageCommand(CommandContext& context);

}  // namespace qv::cli
