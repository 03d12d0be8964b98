// Fuzz target: printer description files, parsed directly.
#include <cstdint>

#include "common/description.h"
#include "fuzz/fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path path = qv::fuzz::ScratchFolder() / "QV620.PPD";
  // The file is truncated on each write, so nothing of a longer earlier input remains.
  qv::fuzz::WriteFile(path, data, size);
  if (const auto description = qv::ParseDescription(path)) {
    // Results are discarded: the calls only have to survive whatever odd description the parser
    // accepted.
    description->defaultResolution();
    description->hasDuplex();
    for (int i = 0; i < 5; ++i) description->feature(i);
  }
  return 0;
}
