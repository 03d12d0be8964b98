// Fuzz target: the command stream decoder, its pages' planes and dot counts, and their pictures.
#include <cstdint>
#include <cstdlib>

#include "stream/head_picture.h"
#include "stream/stream_decoder.h"

namespace {

// How many pixels of a packed picture byte hold the index 1, 2 or 3.
int Count(std::uint8_t byte, int index) {
  const unsigned low = index & 1 ? byte : ~unsigned{byte};
  const unsigned high = index & 2 ? byte >> 1 : ~(unsigned{byte} >> 1);
  return __builtin_popcount(low & high & 0x55u);
}

// The picture shows every Head 1 dot, and every Head 2 dot Head 1 leaves free.
void CheckPicture(const qv::stream::Page& page) {
  const qv::stream::HeadPicture picture = qv::stream::PictureOfPage(page, qv::stream::kStreamHeadColours);
  if (picture.width != page.width || picture.height != page.height) std::abort();
  std::size_t head1 = 0, head2 = 0, neither = 0;
  for (std::uint8_t byte : picture.pixels) {
    head1 += static_cast<std::size_t>(Count(byte, 1));
    head2 += static_cast<std::size_t>(Count(byte, 2));
    neither += static_cast<std::size_t>(Count(byte, 3));
  }
  if (neither != 0 || head1 != page.dots[0] || head2 > page.dots[1] || head1 + head2 < page.dots[1]) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qv::stream;
  Decoded decoded;
  DecodeError error;
  const bool ok = Decode({data, size}, decoded, error, [](const Page& page) {
    for (std::size_t h = 0; h < 2; ++h) {
      if (page.dots[h] != (*page.heads)[h].DotCount()) std::abort();
    }
    CheckPicture(page);
  });
  if (!ok && error.offset > size) std::abort();
  return 0;
}
