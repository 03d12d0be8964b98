// Text from files and records written on one line of a tab-separated listing.
#pragma once

#include <string>
#include <string_view>

namespace qv::cli {

// Control characters as escapes (\r, \n, \t, else \xNN), so that the text keeps to its line and
// field. Quoted text also gets \" and \\ for its quotes and backslashes.
std::string OneLine(std::string_view utf8, bool quoted);

}  // namespace qv::cli
