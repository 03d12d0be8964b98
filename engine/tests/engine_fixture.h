// Shared test support: job settings from the shipped printer descriptions.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "common/description.h"
#include "common/job_settings.h"
#include "platform/testing/temp_store.h"

namespace qv::engine::testing {

// The shipped description of a model, parsed without writing a cache into the source tree.
inline std::unique_ptr<Description> ShippedDescription(int model) {
  return ParseDescription(qv::testing::SourceDirectory() / "data" / (model == kModelOneHead ? "QV610.PPD" : "QV620.PPD"));
}

// Default job settings of a model.
inline JobSettings DefaultSettings(int model) {
  JobSettings settings{};
  auto description = ShippedDescription(model);
  EXPECT_TRUE(description);
  if (description) {
    EXPECT_TRUE(DefaultJobSettings(settings, nullptr, *description));
  }
  return settings;
}

}  // namespace qv::engine::testing
