// Entry of the qv620 command line: parses the arguments and runs one command.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace qv::cli {

// Runs qv620 with the given arguments (argv[0] first); returns the exit status.
int Run(int argc, char** argv);
// The same with explicit streams, for tests.
int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace qv::cli
