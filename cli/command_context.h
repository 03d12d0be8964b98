// What every qv620 command runs with: its arguments and the two output streams.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace qv::cli {

struct CommandContext {
  std::vector<std::string> args;  // arguments after the command word (and after --home DIR)
  std::ostream& out;
  std::ostream& err;
};

}  // namespace qv::cli
