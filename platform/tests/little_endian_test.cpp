// Little-endian reads and writes against bytes written out by hand.
#include "platform/base/little_endian.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace qv {
namespace {

// Checks the le helpers against hand-written bytes, so that a mistake shared by reading and
// writing cannot cancel itself out.
TEST(LittleEndian, ReadsLowestByteFirst) {
  const std::uint8_t bytes[] = {0x38, 0x31, 0x34, 0x30, 0xFF, 0xFE};
  EXPECT_EQ(le::Read32(bytes), 0x30343138u);
  EXPECT_EQ(le::Read16(bytes + 4), 0xFEFFu);
  // 0xFEFF is 65279; less 65536 that is -257.
  EXPECT_EQ(le::ReadSigned16(bytes + 4), -257);
  const char signedBytes[] = {'\xFE', '\xFF', '\xFF', '\xFF'};
  EXPECT_EQ(le::ReadSigned32(signedBytes), -2);
  EXPECT_EQ(le::Read32(signedBytes), 0xFFFFFFFEu);
}

TEST(LittleEndian, WritesLowestByteFirstAndOnlyItsWidth) {
  std::array<std::uint8_t, 8> bytes{};
  // The filler shows stray writes: bytes 0 and 7 must still be 0xAA afterwards.
  bytes.fill(0xAA);
  le::Write32(bytes.data() + 1, 0x01020304u);
  le::Write16(bytes.data() + 5, 0xBEEF);
  EXPECT_EQ(bytes, (std::array<std::uint8_t, 8>{0xAA, 0x04, 0x03, 0x02, 0x01, 0xEF, 0xBE, 0xAA}));
  // Covers bytes 0 to 3 with FE FF FF FF; byte 4 keeps the earlier 0x01.
  le::Write<std::int32_t>(bytes.data(), -2);
  EXPECT_EQ(bytes[0], 0xFE);
  EXPECT_EQ(bytes[3], 0xFF);
  EXPECT_EQ(bytes[4], 0x01);
}

}  // namespace
}  // namespace qv
