// The printer model's codes in job settings, descriptions and driver names.
#include "common/printer_model.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(PrinterModel, CodesAndNamesBothWays) {
  EXPECT_EQ(ModelCode(PrinterModel::TwoHead), 1);
  EXPECT_EQ(ModelCode(PrinterModel::OneHead), 2);
  EXPECT_EQ(ModelFromCode(1), PrinterModel::TwoHead);
  EXPECT_EQ(ModelFromCode(2), PrinterModel::OneHead);
  EXPECT_EQ(ModelFromDriverName("ZAM QV-620"), PrinterModel::TwoHead);
  EXPECT_EQ(ModelFromDriverName("ZAM QV-610"), PrinterModel::OneHead);
  EXPECT_EQ(DriverName(PrinterModel::OneHead), "ZAM QV-610");
  EXPECT_EQ(HeadCount(PrinterModel::OneHead), 1);
  EXPECT_EQ(HeadCount(PrinterModel::TwoHead), 2);
}

// Damaged codes print as the two-head model; names that only look alike are no model.
TEST(PrinterModel, OtherCodesAndNames) {
  for (int code : {0, 3, -1, 7}) {
    EXPECT_EQ(ModelFromCode(code), PrinterModel::TwoHead) << code;
    EXPECT_FALSE(IsKnownModelCode(code)) << code;
  }
  for (const char* name : {"", "ZAM QV-6100", "zam qv-610", "ZAM QV-61"})
    EXPECT_FALSE(ModelFromDriverName(name).has_value()) << name;
}

}  // namespace
}  // namespace qv
