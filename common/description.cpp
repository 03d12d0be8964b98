// What the drivers ask of a parsed printer description.
#include "common/description.h"

#include <climits>

#include "common/description_builder.h"

namespace qv {

// Answers queries about a parsed description. A feature name maps to a fixed number, featureTable_
// maps that number to a position in features_, and the capability queries go through feature(),
// falling back to a default or false when it returns null.
int DescriptionFeatureIndex(std::string_view name) {
  static constexpr std::string_view kNames[kDescriptionFeatureTableSize] = {
      "InputSlot", "ManualFeed", "Duplex", "Collate", "Resolution"};
  for (int i = 0; i < kDescriptionFeatureTableSize; ++i) {
    if (kNames[i] == name) return i;
  }
  return kFeatureOther;
}

// Reading stops at the first character that is not a digit, so "600x600dpi" gives 600 and "dpi600"
// gives 0. The limit is tested after each digit, which keeps the long long itself from overflowing
// on a long run of digits.
int DescriptionIntegerPrefix(std::string_view text) {
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    if (value > INT_MAX) return INT_MAX;
  }
  return static_cast<int>(value);
}

// A table entry of -1 means the feature is absent and gives null. The pointer refers into
// features_, so it must not outlive the Description.
const DescriptionFeature* Description::feature(int index) const {
  if (index < 0 || index >= kDescriptionFeatureTableSize) return nullptr;
  const int at = featureTable_[index];
  if (at < 0 || static_cast<std::size_t>(at) >= features_.size()) return nullptr;
  return &features_[static_cast<std::size_t>(at)];
}

int Description::defaultResolution() const {
  const DescriptionFeature* resolution = feature(kFeatureResolution);
  return resolution ? resolution->defaultValue : 300;
}

bool Description::resolutionListed(int dpi) const {
  const DescriptionFeature* resolution = feature(kFeatureResolution);
  if (!resolution || dpi <= 0) return false;  // a name without digits lists no resolution
  for (const auto& option : resolution->options) {
    if (DescriptionIntegerPrefix(option.name) == dpi) return true;
  }
  return false;
}

bool Description::hasDuplex() const {
  const DescriptionFeature* duplex = feature(kFeatureDuplex);
  return duplex && !duplex->options.empty();
}

bool Description::offersCollate(bool value) const {
  const DescriptionFeature* collate = feature(kFeatureCollate);
  if (!collate) return false;
  const std::string_view name = value ? "True" : "False";
  for (const auto& option : collate->options) {
    if (option.name == name && option.hasValue) return true;
  }
  return false;
}

}  // namespace qv
