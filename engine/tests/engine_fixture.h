// Shared test support: job settings from the shipped printer descriptions.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "common/description.h"
#include "common/job_settings.h"
#include "engine/tests/test_bytes.h"
#include "platform/testing/temp_store.h"

namespace qv::engine::testing {

// The shipped description of a model, parsed without writing a cache into the source tree.
inline std::unique_ptr<Description> ShippedDescription(int model) {
  return ParseDescription(qv::testing::SourceDirectory() / "data" / (model == kModelCodeOneHead ? "QV610.PPD" : "QV620.PPD"));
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

// The job setup of the two-head defaults on the first built-in paper (55 × 91 mm).
inline Bytes TwoHeadDefaultJobSetup() {
  return Concat({
      Command("\x1bRO;040,0,0,000"),
      Command("\x1bRO;040,0,1,000"),
      Command("\x1bRO;020,1,0"),
      Command("\x1b"
              "D0910,0550,0910"),
      Command("\x1bRO;014,0000,0000"),
      Command("\x1b"
              "AX;+000,+000,+00,+0000,+000"),
      Command("\x1b"
              "AY;+00,0,0"),
      Command("\x1b"
              "AZ;0,+000,+000"),
      Command("\x1bRM;2,+00+000"),
      Command("\x1bRM;9,+00+000"),
      Command("\x1b"
              "AY;+00,0,1"),
      Command("\x1b"
              "AZ;1,+000,+000"),
      Command("\x1bRM;2,+00+001"),
      Command("\x1bRM;9,+00+001"),
      Command("\x1bRO;011,11"),
      Command("\x1bRO;005,1"),
      Command("\x1bRO;025,0"),
      Command("\x1b"
              "C"),
  });
}

}  // namespace qv::engine::testing
