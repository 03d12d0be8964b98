// Fuzz target: label image (.lim) files, header and whole file.
#include <cstdint>

#include "label/lim_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  qv::image::DecodeLimHeader(bytes);
  qv::image::DecodeLimFile(bytes);
  return 0;
}
