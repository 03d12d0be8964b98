// Default job settings: the whole record by hand, and how the description shapes it.
#include <gtest/gtest.h>

#include <cstring>

#include "common/job_settings.h"
#include "common/tests/hex_bytes.h"
#include "common/tests/job_settings_fixtures.h"

namespace qv {
namespace {

using qv::testing::Concat;
using qv::testing::HexBytes;
using qv::testing::Zeros;

// Copies the raw bytes into a vector, so that EXPECT_EQ can compare whole records and print them
// when they differ.
std::vector<BYTE> BytesOf(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const BYTE*>(data);
  return std::vector<BYTE>(bytes, bytes + size);
}

TEST(DefaultJobSettings, TwoHeadColourRecordByteForByte) {
  const auto description = testing::MakeDescription(testing::kFullDescription);
  ASSERT_TRUE(description);
  JobSettings settings;
  // The fill makes a field that was never set show up as AA; in a zeroed record it would pass
  // wherever zero is expected.
  std::memset(&settings, 0xAA, sizeof settings);
  ASSERT_TRUE(DefaultJobSettings(settings, u"QV", *description));

  const WORD checksum = description->checksum();
  // Multi-byte values are written low byte first, as they lie in memory: "DC 00" is 220 and "0F 9F
  // 00 00" is 0x9F0F. Each text is padded with zeros to its full field, so the 4 bytes of "QV"
  // take 60 more to fill 64.
  const auto publicPart = Concat({
      HexBytes("51 00 56 00"), Zeros(60),             // "QV"
      HexBytes("01 04  03 02  DC 00  64 01"),         // 0x401, 0x203, 220, 356
      HexBytes("0F 9F 00 00"),                        // fields with colour, duplex, collate
      HexBytes("01 00  01 01  8E 03  26 02"),         // portrait, 257, 910, 550
      HexBytes("64 00  01 00  0F 00  58 02"),         // scale 100, 1 copy, source 15, 600 dpi
      HexBytes("02 00  01 00  58 02  01 00  00 00"),  // colour, simplex, 600, bitmap, no collate
      HexBytes("0D 54 3A 52 14 FF F7 53 28 00 35 00 35 00 20 00 78 00 20 00 39 00 31 00 29 00"),
      Zeros(64 - 26),                  // form name 名刺４号(55 x 91)
      HexBytes("00 00  18 00 00 00"),  // log pixels, 24 bits
      Zeros(16 + 32),                  // pels, display flags 0, frequency, rest
  });
  // The checksum depends on the description text and the last 160 bytes are the first built-in
  // paper, so these two are taken from the code and the rest is spelled out by hand.
  const auto privatePart = Concat({
      HexBytes("38 31 34 30  00 00 00 00"),
      HexBytes("18 00 00 00 00 00 10 27 10 27 10 27 00 00 10 27"),
      Zeros(8),
      {static_cast<BYTE>(checksum), static_cast<BYTE>(checksum >> 8)},
      HexBytes("00 00"),
      HexBytes("01 00 00 00  01 00 00 00  01 00 00 00  00 00 00 00"),  // model, colour, 180°, lock
      HexBytes("01 00 00 00  01 00 00 00"),                            // quality, ribbon save
      Zeros(16),                                                       // halftone … contrast
      HexBytes("04 00 00 00  01 00 00 00  00 00 00 00  01 00 00 00  FF 00 00 00"),
      Zeros(8),  // Head 1+2
      HexBytes("00 00 00 00  40 40 40 00  80 80 80 00  C0 C0 C0 00"
               "80 00 80 00  00 80 FF 00  00 00 FF 00  00 00 80 00"
               "FF 80 80 00  FF 00 00 00  00 FF 00 00  80 80 40 00"
               "FF FF 00 00  FF FF FF 00  FF FF FF 00  FF FF FF 00"),
      HexBytes("10 00 00 00"),
      Zeros(24),  // tolerance, area, scratch
      BytesOf(&BuiltInPaper(0), 160),
  });
  // Checks the handwritten bytes first: a miscounted run of zeros is reported as a wrong length
  // and not as a long list of shifted bytes.
  ASSERT_EQ(publicPart.size(), 220u);
  ASSERT_EQ(privatePart.size(), 356u);
  EXPECT_EQ(BytesOf(&settings.pub, 220), publicPart);
  EXPECT_EQ(BytesOf(&settings.priv, 356), privatePart);
}

TEST(DefaultJobSettings, OneHeadMonochromeWithoutResolutions) {
  const auto description = testing::MakeDescription(testing::kOneHeadMonoDescription);
  ASSERT_TRUE(description);
  JobSettings settings;
  // A null device name is accepted and leaves the name empty.
  ASSERT_TRUE(DefaultJobSettings(settings, nullptr, *description));
  EXPECT_EQ(settings.pub.dmDeviceName[0], u'\0');
  // Compared with the colour record's 0xF0F, the DM_COLOR bit 0x800 is missing: a monochrome
  // device does not offer the colour field.
  EXPECT_EQ(settings.pub.dmFields, 0x70Fu);
  // With no resolution in the description, both directions fall back to 300 dpi.
  EXPECT_EQ(settings.pub.dmPrintQuality, 300);
  EXPECT_EQ(settings.pub.dmYResolution, 300);
  EXPECT_EQ(settings.pub.dmColor, DMCOLOR_MONOCHROME);
  EXPECT_EQ(settings.pub.dmBitsPerPel, 24u);
  EXPECT_EQ(settings.pub.dmDisplayFlags, 1u);
  EXPECT_EQ(settings.priv.model, kModelCodeOneHead);
  EXPECT_EQ(settings.priv.colorDevice, 0);
  // Draw type 1 prints with head 2 alone, so the use flags below must agree with it: 0 for head 1,
  // 1 for head 2 and 0 for both together.
  EXPECT_EQ(settings.priv.drawType, 1);
  EXPECT_EQ(settings.priv.head1Use, 0);
  EXPECT_EQ(settings.priv.head1Colour, 0u);
  EXPECT_EQ(settings.priv.head2Use, 1);
  EXPECT_EQ(settings.priv.head2Colour, 0u);
  EXPECT_EQ(settings.priv.head12Use, 0);
  EXPECT_EQ(settings.priv.head12Colour, 0u);
  EXPECT_EQ(settings.priv.checksum, description->checksum());
}

TEST(DefaultJobSettings, DeviceNameCutAt31Characters) {
  const auto description = testing::MakeDescription(testing::kPlainDescription);
  ASSERT_TRUE(description);
  // Longer than the field, which holds 32 UTF-16 units: 31 characters and the terminator.
  const std::u16string name(40, u'プ');
  JobSettings settings;
  ASSERT_TRUE(DefaultJobSettings(settings, name.c_str(), *description));
  // Building the string from the array reads up to the terminator, so this also proves that one
  // was written after the 31st character.
  EXPECT_EQ(std::u16string(settings.pub.dmDeviceName), std::u16string(31, u'プ'));
  // That is 0x70F plus the colour bit 0x800. Duplex (0x1000) and collate (0x8000) would make it
  // 0x9F0F, as in the full record above.
  EXPECT_EQ(settings.pub.dmFields, 0xF0Fu);  // colour, no duplex, no collate
}

}  // namespace
}  // namespace qv
