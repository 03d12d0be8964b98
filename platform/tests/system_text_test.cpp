// System code page text against CP932 bytes written out by hand.
#include "platform/codepage/system_text.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(SystemText, ConvertsBothWays) {
  const SystemText name(
      "\x82\xa0\x82\xa2"
      "A\x5c");  // "あいA\" (0x5C is the backslash in CP932)
  EXPECT_EQ(name.toUtf8(), "あいA\\");
  EXPECT_EQ(name.toWide(), u"あいA\\");
  const auto back = SystemText::FromUtf8("あいA\\");
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, name);
  EXPECT_EQ(SystemText::FromWide(u"～①").bytes(), "\x81\x60\x87\x40");
  EXPECT_EQ(SystemText::FromUtf8("")->bytes(), "");
}

// Characters CP932 lacks are refused from UTF-8 and replaced from UTF-16; stray bytes show "・".
TEST(SystemText, TextWithoutACodePageForm) {
  EXPECT_FALSE(SystemText::FromUtf8("a\xF0\x9F\x98\x80").has_value());
  EXPECT_FALSE(SystemText::FromUtf8("é").has_value());
  EXPECT_EQ(SystemText::FromWide(u"aé").bytes(), "a?");
  EXPECT_EQ(SystemText("a\x82").toUtf8(), "a・");
}

}  // namespace
}  // namespace qv
