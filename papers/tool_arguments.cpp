// Splitting the tool's arguments into its command line and a label image file.
#include "papers/tool_arguments.h"

#include <cctype>
#include <string_view>

namespace qv::papers {

namespace {
// Five characters means at least one before the ending, so a bare ".lim" is no file. A printer
// argument is ruled out first, even when the printer's name ends in ".lim".
bool IsImageFile(std::string_view argument) {
  if (argument.size() < 5 || argument.find("/P") == 0 || argument.find("\"/P") == 0) return false;
  std::string_view tail = argument.substr(argument.size() - 4);
  return tail[0] == '.' && std::tolower(static_cast<unsigned char>(tail[1])) == 'l' &&
         std::tolower(static_cast<unsigned char>(tail[2])) == 'i' &&
         std::tolower(static_cast<unsigned char>(tail[3])) == 'm';
}
}  // namespace

ToolArguments ParseToolArguments(int argc, const char* const* argv) {
  ToolArguments result;
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i] ? argv[i] : "";
    // Only the first image file is taken; a second one stays in the command line.
    if (result.imageFile.empty() && IsImageFile(argument)) {
      result.imageFile = std::string(argument);
      continue;
    }
    if (!result.commandLine.empty()) result.commandLine += ' ';
    // An argument /PZAM QV-620 becomes "/PZAM QV-620" in quotes, while one that still has its
    // quotes starts with a quote and passes unchanged.
    if (argument.substr(0, 2) == "/P")
      result.commandLine.append(1, '"').append(argument).append(1, '"');
    else
      result.commandLine += argument;
  }
  return result;
}

}  // namespace qv::papers
