// Fuzz target: the cache block beside the shipped description. However damaged the cache,
// the description still loads (the cache is rebuilt from it).
#include <cstdint>
#include <cstdlib>

#include "common/description.h"
#include "fuzz/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path description = [] {
    const std::filesystem::path copy = qv::fuzz::ScratchFolder() / "QV620.PPD";
    std::filesystem::copy_file(QV_FUZZ_DESCRIPTION, copy, std::filesystem::copy_options::overwrite_existing);
    return copy;
  }();
  qv::fuzz::WriteFile(qv::DescriptionCachePath(description), data, size);
  if (!qv::LoadDescription(description)) std::abort();
  return 0;
}
