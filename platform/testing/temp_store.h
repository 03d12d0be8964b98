// Test fixture support: a fresh, empty store directory per test, removed afterwards.
#pragma once

#include <filesystem>
#include <string>

namespace qv::testing {

// Whether a new store runs the printers' initialise events in their user-interface libraries.
enum class PrinterEvents {
  kSkip,  // the store is created at once, quietly: no stored values, no default job settings
  kRun,   // the store is created on first use, with the events, as on a fresh machine
};

// Creates a unique directory under the system temporary directory, points the spooler at it
// (QV620_HOME and the process override) and removes it again on destruction.
class TempStore {
 public:
  explicit TempStore(PrinterEvents events = PrinterEvents::kSkip);
  ~TempStore();
  TempStore(const TempStore&) = delete;
  TempStore& operator=(const TempStore&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A unique, empty temporary directory removed on destruction (for files that are not a store).
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The source tree and the build's bin directory (overridable by QV620_TEST_SOURCE and
// QV620_TEST_BIN, e.g. to run tests against another build).
std::filesystem::path SourceDirectory();
std::filesystem::path BinDirectory();

}  // namespace qv::testing
