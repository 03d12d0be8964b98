// Temporary store and directories for tests.
#include "platform/testing/temp_store.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <random>
#include <system_error>

#include "platform/spooler/spooler.h"

namespace qv::testing {
namespace {

std::filesystem::path MakeUniqueDirectory(const char* prefix) {
  std::random_device device;
  std::mt19937_64 random(device());
  for (;;) {
    auto candidate = std::filesystem::temp_directory_path() /
                     (std::string(prefix) + std::to_string(random()));
    // Private, as a store is: the program warns about stores other users can read.
    if (::mkdir(candidate.c_str(), 0700) == 0) return candidate;
    if (errno != EEXIST) std::abort();
  }
}

}  // namespace

TempStore::TempStore(PrinterEvents events) : path_(MakeUniqueDirectory("qv620-store-")) {
  ::setenv("QV620_HOME", path_.c_str(), 1);
  qv::spooler::SetStoreDirectory(path_.string());
  if (events == PrinterEvents::kSkip) {
    // Created now, so that no later first use (in this or a child process) runs the events.
    const bool enabled = qv::spooler::PrinterEventsEnabled();
    qv::spooler::SetPrinterEventsEnabled(false);
    qv::spooler::EnsureStore();
    qv::spooler::SetPrinterEventsEnabled(enabled);
  }
}

TempStore::~TempStore() {
  qv::spooler::SetStoreDirectory("");
  ::unsetenv("QV620_HOME");
  std::error_code error;
  std::filesystem::remove_all(path_, error);
}

TempDir::TempDir() : path_(MakeUniqueDirectory("qv620-tmp-")) {}

TempDir::~TempDir() {
  std::error_code error;
  std::filesystem::remove_all(path_, error);
}

std::filesystem::path SourceDirectory() {
  const char* value = std::getenv("QV620_TEST_SOURCE");
  return value ? std::filesystem::path(value) : std::filesystem::path(QV620_SOURCE_DIR);
}

std::filesystem::path BinDirectory() {
  const char* value = std::getenv("QV620_TEST_BIN");
  return value ? std::filesystem::path(value) : std::filesystem::path(QV620_BUILD_BIN_DIR);
}

}  // namespace qv::testing
