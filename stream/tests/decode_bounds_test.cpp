// Small hostile streams whose decoding must stay in proportion to the dots they print: many
// issue commands, and raster blocks that claim far more rows and columns than any label has.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stream/stream_decoder.h"
#include "stream/tests/hostile_streams.h"

namespace qv::stream {
namespace {

// Decodes a stream that must decode; the dot counts of the pages picked are checked against
// a count of the planes' bits.
Decoded DecodeOrFail(
    const std::string& bytes, std::vector<std::array<HeadPlane, 2>>* planes = nullptr,
    bool (*recount)(int page) = [](int) { return true; }) {
  Decoded decoded;
  DecodeError error;
  std::span<const std::uint8_t> span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  EXPECT_TRUE(Decode(span, decoded, error, [&](const Page& page) {
    if (planes) planes->push_back(*page.heads);
    if (!recount(page.number)) return;
    for (std::size_t h = 0; h < 2; ++h) EXPECT_EQ(page.dots[h], (*page.heads)[h].DotCount()) << page.number;
  })) << error.offset
      << ": " << error.message;
  return decoded;
}

// 500 issues of a full-size label in about 11 KB: 8 dots of Head 1 on the first 250 pages,
// none after the clear.
TEST(DecodeBounds, ManyIssuesCountTheDotsOfEachPage) {
  const std::string stream = testing::ManyIssuesStream();
  ASSERT_LE(stream.size(), 11u * 1024);
  const Decoded decoded = DecodeOrFail(stream, nullptr, [](int page) { return page <= 2 || page == 250 || page == 251 || page == 500; });
  ASSERT_EQ(decoded.pages.size(), 500u);
  for (const Page& page : decoded.pages) {
    const std::size_t expected = page.number <= 250 ? 8 : 0;
    EXPECT_EQ(page.dots[0], expected) << page.number;
    EXPECT_EQ(page.dots[1], 0u) << page.number;
  }
}

// Blocks of 9992 × 9999 solid dots on the largest label (2832 × 7080 dots, centred 142 dots
// in): each covers dots 142…2831 of every row; "B" blocks xor it away again.
TEST(DecodeBounds, HugeRepeatBlocksAreClippedToTheLabel) {
  ASSERT_LE(testing::HugeRepeatBlocksStream().size(), 8u * 1024);
  const std::string stream = testing::HugeRepeatBlocksStream(4);
  const Decoded decoded = DecodeOrFail(stream);
  ASSERT_GE(decoded.pages.size(), 2u);
  for (const Page& page : decoded.pages) {
    EXPECT_EQ(page.dots[0], page.number % 2 ? std::size_t{2690} * 7080 : 0u) << page.number;
    EXPECT_EQ(page.width, 2832);
    EXPECT_EQ(page.height, 7080);
  }
}

// On a label of 26 dots across and 24 along, a huge block placed 2 dots in fills dots 2…25
// of every row: bytes 0x3F 0xFF 0xFF 0xC0; the "B" block after the issue takes them away.
TEST(DecodeBounds, HugeBlockOnASmallLabelFillsItsBytesExactly) {
  const std::string stream = testing::Cmd("D0010,0011,0010") + testing::Cmd("RO;014,0000,0000") +
                             testing::HugeBlock('A', "0001") + testing::kIssue + testing::HugeBlock('B', "0001") +
                             testing::kIssue;
  std::vector<std::array<HeadPlane, 2>> planes;
  const Decoded decoded = DecodeOrFail(stream, &planes);
  ASSERT_EQ(planes.size(), 2u);
  std::vector<std::uint8_t> filled;
  for (int row = 0; row < 24; ++row) filled.insert(filled.end(), {0x3F, 0xFF, 0xFF, 0xC0});
  EXPECT_EQ(planes[0][0].bits, filled);
  EXPECT_EQ(planes[1][0].bits, std::vector<std::uint8_t>(96, 0));
  EXPECT_EQ(decoded.pages[0].dots[0], 24u * 24);
}

}  // namespace
}  // namespace qv::stream
