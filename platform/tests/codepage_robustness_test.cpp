// Code page conversions of bytes and units from outside (names in records, files, job
// settings): any input converts inside an output of exactly the size given, or fails.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/codepage/codepage.h"
#include "platform/testing/random_seeds.h"

namespace {

// Lead and trail bytes of the double-byte ranges and their edges, so sequences are cut, doubled
// and broken where it matters.
constexpr unsigned char kTelling[] = {0x00, 0x5C, 0x7E, 0x7F, 0x80, 0x81, 0x9F, 0xA0, 0xA1, 0xDF,
                                      0xE0, 0xEF, 0xF0, 0xFC, 0xFD, 0xFF, 0x40, 0x3F, 'A'};
constexpr char16_t kTellingUnits[] = {0x0000, 0x005C, 0x00A5, 0x203E, 0x30FB, 0xD800, 0xDBFF, 0xDC00,
                                      0xDFFF, 0xFFFD, 0xFFFF, 0xFF5E, 0x2212, 0x9AD9, u'A', 0x3042};

TEST(CodepageRobustness, AnyBytesIntoOutputsOfEverySize) {
  for (const std::uint32_t seed : qv::testing::RobustnessSeeds(932)) {
    SCOPED_TRACE(qv::testing::SeedTrace(seed));
    std::mt19937 random(seed);
    for (int i = 0; i < 2000; ++i) {
      std::string bytes(random() % 40, '\0');
      for (char& byte : bytes) byte = static_cast<char>(random() % 2 ? kTelling[random() % sizeof kTelling] : random());
      for (DWORD flags : {DWORD{0}, MB_ERR_INVALID_CHARS}) {
        const int needed = MultiByteToWideChar(CP_ACP, flags, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
        ASSERT_GE(needed, 0);
        ASSERT_LE(needed, static_cast<int>(bytes.size()));
        for (int room : {needed, needed - 1, 1}) {
          if (room <= 0) continue;
          std::vector<WCHAR> out(static_cast<std::size_t>(room));  // exactly the room given
          const int written = MultiByteToWideChar(CP_ACP, flags, bytes.data(), static_cast<int>(bytes.size()), out.data(), room);
          ASSERT_GE(written, 0);
          ASSERT_LE(written, room);
        }
      }
      const std::u16string wide = qv::AnsiToWide(bytes);
      EXPECT_LE(wide.size(), bytes.size());
      qv::WideToUtf8(wide);
      qv::Utf8ToWide(bytes);
    }
  }
}

TEST(CodepageRobustness, AnyUnitsIntoOutputsOfEverySize) {
  for (const std::uint32_t seed : qv::testing::RobustnessSeeds(16)) {
    SCOPED_TRACE(qv::testing::SeedTrace(seed));
    std::mt19937 random(seed);
    for (int i = 0; i < 2000; ++i) {
      std::u16string units(random() % 40, u'\0');
      for (char16_t& unit : units)
        unit = random() % 2 ? kTellingUnits[random() % std::size(kTellingUnits)] : static_cast<char16_t>(random());
      BOOL usedDefault = FALSE;
      const int needed =
          WideCharToMultiByte(CP_ACP, 0, units.data(), static_cast<int>(units.size()), nullptr, 0, nullptr, &usedDefault);
      ASSERT_GE(needed, 0);
      ASSERT_LE(needed, 2 * static_cast<int>(units.size()));
      for (int room : {needed, needed - 1, 1}) {
        if (room <= 0) continue;
        std::vector<char> out(static_cast<std::size_t>(room));
        const int written = WideCharToMultiByte(CP_ACP, 0, units.data(), static_cast<int>(units.size()), out.data(), room,
                                                nullptr, &usedDefault);
        ASSERT_GE(written, 0);
        ASSERT_LE(written, room);
      }
      qv::WideToAnsi(units);
      const std::string utf8 = qv::WideToUtf8(units);
      qv::Utf8ToWide(utf8);
      // A fixed field without a terminator is measured to its end and no further.
      std::vector<WCHAR> field(units.begin(), units.end());
      EXPECT_LE(qv::WideLength(field.data(), field.size()), field.size());
    }
  }
}

}  // namespace
