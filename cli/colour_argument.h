// Head colours given on the command line: the ribbon colours by name, or #RRGGBB.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "stream/head_picture.h"

namespace qv::cli {

// "COLOUR" (both heads) or "HEAD1,HEAD2"; each a ribbon colour's name in any case ("black",
// "Red") or "#RRGGBB". nullopt for anything else.
std::optional<stream::HeadColours> ParseHeadColours(std::string_view text);

// What ParseHeadColours takes, for messages: "black, red, ... or #RRGGBB".
std::string HeadColourChoices();

}  // namespace qv::cli
