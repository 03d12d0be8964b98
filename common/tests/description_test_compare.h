// Field-by-field comparison of two parsed descriptions for the description tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/description.h"

namespace qv::testing {

// Keeps ASCII and turns every other UTF-16 unit into '?', so a surrogate pair becomes two.
// Different texts can therefore narrow to the same string.
inline std::string Narrow(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

// The ASSERT lines guard the indexing and dereferencing that follow, and a failing one returns
// from this function only. The caller carries on unless it checks for failures itself.
inline void ExpectSameDescription(const Description& actual, const Description& expected) {
  EXPECT_EQ(actual.path(), expected.path());
  EXPECT_EQ(actual.checksum(), expected.checksum());
  EXPECT_EQ(actual.modelCode(), expected.modelCode());
  EXPECT_EQ(actual.colorDevice(), expected.colorDevice());
  ASSERT_EQ(actual.features().size(), expected.features().size());
  for (std::size_t i = 0; i < expected.features().size(); ++i) {
    const DescriptionFeature& a = actual.features()[i];
    const DescriptionFeature& e = expected.features()[i];
    SCOPED_TRACE(e.name);
    EXPECT_EQ(a.name, e.name);
    EXPECT_EQ(a.index, e.index);
    EXPECT_EQ(a.defaultValue, e.defaultValue);
    // Option counts must agree before the loop indexes both lists by the same k.
    ASSERT_EQ(a.options.size(), e.options.size());
    for (std::size_t k = 0; k < e.options.size(); ++k) {
      EXPECT_EQ(a.options[k].name, e.options[k].name);
      EXPECT_EQ(a.options[k].translation, e.options[k].translation);
      EXPECT_EQ(a.options[k].value, e.options[k].value);
      EXPECT_EQ(a.options[k].value2, e.options[k].value2);
      EXPECT_EQ(a.options[k].requiresPageRegion, e.options[k].requiresPageRegion);
      EXPECT_EQ(a.options[k].hasTranslation, e.options[k].hasTranslation);
      EXPECT_EQ(a.options[k].hasValue, e.options[k].hasValue);
    }
  }
  // Checks the lookup by index as well as the stored list: both descriptions must find a feature
  // or both must find none.
  for (int index = 0; index < 5; ++index) {
    const DescriptionFeature* a = actual.feature(index);
    const DescriptionFeature* e = expected.feature(index);
    ASSERT_EQ(a == nullptr, e == nullptr) << "feature " << index;
    if (a) {
      // The pointers lead into two separate lists and can never be equal themselves, so their
      // positions within each list are compared.
      EXPECT_EQ(a - actual.features().data(), e - expected.features().data()) << "feature " << index;
    }
  }
}

}  // namespace qv::testing
