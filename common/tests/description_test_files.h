// Scratch directory and file helpers for the printer description tests.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/testing/temp_store.h"

namespace qv::testing {

// A fresh directory under the system temporary directory, removed with everything in it.
class DescriptionScratch {
 public:
  DescriptionScratch() {
    std::random_device device;
    std::mt19937_64 random(device());
    for (;;) {
      dir_ = std::filesystem::temp_directory_path() / ("qv620-desc-" + std::to_string(random()));
      std::error_code error;
      if (std::filesystem::create_directory(dir_, error)) break;
    }
  }
  ~DescriptionScratch() {
    std::error_code error;
    std::filesystem::remove_all(dir_, error);
  }
  DescriptionScratch(const DescriptionScratch&) = delete;
  DescriptionScratch& operator=(const DescriptionScratch&) = delete;

  const std::filesystem::path& dir() const { return dir_; }

  std::filesystem::path write(const std::string& name, std::string_view bytes) const {
    const auto path = dir_ / name;
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
  }

 private:
  std::filesystem::path dir_;
};

// The shipped description files in the source tree.
inline std::filesystem::path ShippedDescription(const std::string& name) {
  return SourceDirectory() / "data" / name;
}

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace qv::testing
