// The paper settings tool's program arguments: the command line the tool parses for its printer
// and a label image file to open.
#pragma once

#include <string>

namespace qv::papers {

struct ToolArguments {
  // The arguments as one command line, with an unquoted "/P…" argument (a shell took its quotes
  // off) quoted again, so the printer name reads the same whoever started the tool.
  std::string commandLine;
  // A label image file (an argument ending in ".lim", any case) to open; empty for none.
  std::string imageFile;
};

ToolArguments ParseToolArguments(int argc, const char* const* argv);

}  // namespace qv::papers
