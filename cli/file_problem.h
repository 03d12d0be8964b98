// Why a file named on the command line cannot be read or written, in words.
#pragma once

#include <string>

namespace qv::cli {

// ": no such file", ": it is a folder" or ": permission denied" for a file that cannot be read;
// empty when none of these is the reason.
std::string ReadProblem(const std::string& path);
// ": it is a folder", ": no such folder" or ": permission denied" for a file that cannot be
// written; empty when none of these is the reason.
std::string WriteProblem(const std::string& path);

}  // namespace qv::cli
