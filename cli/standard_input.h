// Standard input as a file: a picture or PDF document piped to qv620 print is read whole, up to
// a bound, into a private job file of the store that the page sources open like any other file.
#pragma once

#include <iosfwd>
#include <string>

namespace qv::cli {

class StandardInputFile {
 public:
  StandardInputFile() = default;
  ~StandardInputFile();  // removes the copy
  StandardInputFile(const StandardInputFile&) = delete;
  StandardInputFile& operator=(const StandardInputFile&) = delete;

  // Reads standard input to its end into the copy; false after writing the error (too much
  // from a pipe, nothing at all, no room for the copy).
  bool Take(std::ostream& err);
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The words messages use for standard input in place of a file name.
inline constexpr char kStandardInputName[] = "standard input";

}  // namespace qv::cli
