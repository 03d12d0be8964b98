// Test helpers for job settings: printer descriptions of each shape and raw incoming records.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "common/description.h"
#include "common/job_settings.h"
#include "common/tests/description_test_files.h"

namespace qv::testing {

// Two-head colour printer with 300 and 600 dpi, duplex and collate.
inline constexpr std::string_view kFullDescription =
    "*LanguageLevel: \"1\"\n*ColorDevice: True\n*DefaultResolution: 600dpi\n"
    "*Resolution 300dpi: \"a\"\n*Resolution 600dpi: \"b\"\n"
    "*Duplex None: \"c\"\n*Duplex DuplexNoTumble: \"d\"\n*Collate True: \"e\"\n*Collate False: \"f\"\n";
// Two-head colour printer with only 600 dpi, no duplex, no collate.
inline constexpr std::string_view kPlainDescription =
    "*LanguageLevel: \"1\"\n*ColorDevice: True\n*DefaultResolution: 600dpi\n*Resolution 600dpi: \"b\"\n";
// Single-head monochrome printer without any resolution (300 dpi).
inline constexpr std::string_view kOneHeadMonoDescription =
    "*LanguageLevel: \"2\"\n*ColorDevice: False\n";

inline std::unique_ptr<Description> MakeDescription(std::string_view text) {
  DescriptionScratch scratch;
  auto description = ParseDescription(scratch.write("TEST.PPD", text));
  EXPECT_TRUE(description) << text;
  return description;
}

// An incoming record of exactly publicSize + privateSize bytes (so ASan sees any overread).
class RawSettings {
 public:
  RawSettings(WORD publicSize, WORD privateSize)
      : bytes_(std::max<std::size_t>(publicSize + privateSize, offsetof(DEVMODEW, dmFields))) {
    // Sizes below the field offsets cannot hold them; such a record is never made here.
    devmode()->dmSize = publicSize;
    devmode()->dmDriverExtra = privateSize;
  }
  // A full record copied from settings, then resized to the given shape.
  static RawSettings From(const JobSettings& settings, WORD publicSize = kPublicSettingsSize,
                          WORD privateSize = kPrivateSettingsSize) {
    RawSettings raw(publicSize, privateSize);
    std::memcpy(raw.bytes_.data(), &settings.pub, std::min<std::size_t>(publicSize, 220));
    std::memcpy(raw.bytes_.data() + publicSize, &settings.priv,
                std::min<std::size_t>(privateSize, kPrivateSettingsSize));
    raw.devmode()->dmSize = publicSize;
    raw.devmode()->dmDriverExtra = privateSize;
    return raw;
  }
  DEVMODEW* devmode() { return reinterpret_cast<DEVMODEW*>(bytes_.data()); }
  BYTE* privatePart() { return bytes_.data() + devmode()->dmSize; }
  std::vector<BYTE>& bytes() { return bytes_; }

 private:
  std::vector<BYTE> bytes_;
};

inline bool SameBytes(const void* a, const void* b, std::size_t size) {
  return std::memcmp(a, b, size) == 0;
}

}  // namespace qv::testing
