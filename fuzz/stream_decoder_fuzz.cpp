// Fuzz target: the command stream decoder, its pages' planes and dot counts.
#include <cstdint>
#include <cstdlib>

#include "stream/stream_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qv::stream;
  Decoded decoded;
  DecodeError error;
  const bool ok = Decode({data, size}, decoded, error, [](const Page& page) {
    for (std::size_t h = 0; h < 2; ++h) {
      if (page.dots[h] != (*page.heads)[h].DotCount()) std::abort();
    }
  });
  if (!ok && error.offset > size) std::abort();
  return 0;
}
