// Colour values and Qt colours: each byte lands on its channel.
#include <gtest/gtest.h>

#include "platform/graphics/colour_value.h"

namespace qv::graphics {
namespace {

TEST(ColourValue, RedIsTheLowByteBothWays) {
  const QColor colour = QColorOfValue(0x00123456);
  EXPECT_EQ(colour.red(), 0x56);
  EXPECT_EQ(colour.green(), 0x34);
  EXPECT_EQ(colour.blue(), 0x12);
  EXPECT_EQ(colour.alpha(), 0xff);
  EXPECT_EQ(ValueOfQColor(colour), 0x00123456u);
  EXPECT_EQ(QColorOfValue(0xff0000ff), QColor(0xff, 0, 0));  // the top byte is not a channel
  EXPECT_EQ(ValueOfQColor(QColor(1, 2, 3, 4)), 0x00030201u);
}

}  // namespace
}  // namespace qv::graphics
