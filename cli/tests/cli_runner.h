// Test helper: runs qv620 in this process and keeps its exit status and both output streams.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.h"

namespace qv::cli::testing {

struct CliResult {
  int status;
  std::string out;
  std::string err;
};

// args without the program name.
inline CliResult RunCli(std::vector<std::string> args) {
  args.insert(args.begin(), "qv620");
  std::ostringstream out;
  std::ostringstream err;
  const int status = Run(args, out, err);
  return {status, out.str(), err.str()};
}

}  // namespace qv::cli::testing
