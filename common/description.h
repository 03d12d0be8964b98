// The printer description (model code, colour, resolutions, input slots, duplex and collate)
// parsed from the description file and kept in a binary cache file beside it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace qv {

inline constexpr int kFeatureInputSlot = 0;
inline constexpr int kFeatureManualFeed = 1;
inline constexpr int kFeatureDuplex = 2;
inline constexpr int kFeatureCollate = 3;
inline constexpr int kFeatureResolution = 4;
inline constexpr int kFeatureOther = 5;
inline constexpr std::uint16_t kDescriptionCacheVersion = 4;

struct DescriptionOption {
  std::string name;
  std::string translation;     // hex substrings decoded; bytes as in the file
  std::string value;           // invocation text as is
  std::string value2;          // resolutions: the SetResolution value
  int requiresPageRegion = 1;  // input slots
  bool hasTranslation = false;
  bool hasValue = false;
};

struct DescriptionFeature {
  std::string name;
  int index = kFeatureOther;
  // Resolved default: dots per inch for "Resolution"; otherwise the index of the default option.
  int defaultValue = 0;
  std::vector<DescriptionOption> options;
};

class Description {
 public:
  const std::u16string& path() const { return path_; }
  std::uint16_t checksum() const { return checksum_; }
  int modelCode() const { return modelCode_; }
  bool colorDevice() const { return colorDevice_ != 0; }
  // All features in order of first appearance.
  const std::vector<DescriptionFeature>& features() const { return features_; }
  // Feature 0 … 4 (input slot, manual feed, duplex, collate, resolution), or null.
  const DescriptionFeature* feature(int index) const;

  int defaultResolution() const;  // 300 without a Resolution feature
  bool resolutionListed(int dpi) const;
  bool hasDuplex() const;
  bool offersCollate(bool value) const;

 private:
  friend class DescriptionBuilder;
  std::u16string path_;
  std::uint16_t checksum_ = 0;
  int modelCode_ = 1;
  int colorDevice_ = 1;
  std::vector<DescriptionFeature> features_;
  int featureTable_[5] = {-1, -1, -1, -1, -1};  // index into features_
};

// Loads through the cache file beside the description (rebuilt when stale, foreign or damaged).
std::unique_ptr<Description> LoadDescription(const std::filesystem::path& path);
// Parses the file, no cache involved. Null when the file is missing or the parse fails.
std::unique_ptr<Description> ParseDescription(const std::filesystem::path& path);
// The cache file name: everything after the last "." of the file name replaced by "BPD"
// (".BPD" appended when the file name has no "."; a "." in a directory name does not count).
std::filesystem::path DescriptionCachePath(const std::filesystem::path& path);
// CRC-16/XMODEM.
std::uint16_t DescriptionChecksum(const std::uint8_t* data, std::size_t size);

}  // namespace qv
