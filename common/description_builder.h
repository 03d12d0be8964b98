// Internal access to a Description's fields for the parser and the cache loader.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "common/description.h"

namespace qv {

// The parser fills a Description and the cache loader rebuilds one; nobody else writes it.
class DescriptionBuilder {
 public:
  static std::u16string& path(Description& d) { return d.path_; }
  static std::uint16_t& checksum(Description& d) { return d.checksum_; }
  static int& modelCode(Description& d) { return d.modelCode_; }
  static int& colorDevice(Description& d) { return d.colorDevice_; }
  static std::vector<DescriptionFeature>& features(Description& d) { return d.features_; }
  static int* featureTable(Description& d) { return d.featureTable_; }
  static const int* featureTable(const Description& d) { return d.featureTable_; }
};

inline constexpr int kDescriptionFeatureTableSize = 5;

// 0 … 4 for the five features the drivers look at, kFeatureOther for any other name.
int DescriptionFeatureIndex(std::string_view name);

// The leading decimal digits of text as a number (saturating), 0 when there are none.
int DescriptionIntegerPrefix(std::string_view text);

// Continues a description checksum over more bytes.
std::uint16_t DescriptionChecksumUpdate(std::uint16_t crc, const std::uint8_t* data, std::size_t size);

// A path as UTF-16: UTF-8 decoded, every invalid byte as U+FFFD (never throws).
std::u16string DescriptionPathText(const std::filesystem::path& path);

// The file-name part of a path written with "/" or "\" separators.
std::u16string_view DescriptionFileNamePart(std::u16string_view path);

// Whether two file names are equal ignoring the case of ASCII letters.
bool DescriptionFileNamesMatch(std::u16string_view a, std::u16string_view b);

}  // namespace qv
