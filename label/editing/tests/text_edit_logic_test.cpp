// The text editor's conversions between stored text and the edit.
#include "label/editing/text_edit_logic.h"

#include <gtest/gtest.h>

namespace qv::image {
namespace {

TEST(TextEditLogic, StoredTextAndEditTextConvertBothWays) {
  // "あ" CR LF "A" in the system code page; the edit shows UTF-8 with LF.
  const std::string stored = "\x82\xa0\r\nA";
  EXPECT_EQ(EditTextFromStored(stored), "あ\nA");
  EXPECT_EQ(StoredTextFromEdit("あ\nA"), stored);
  EXPECT_EQ(StoredTextFromEdit("x\r\ny"), "x\r\ny");  // breaks already in CR LF form stay single
  EXPECT_EQ(StoredTextFromEdit("\n"), "\r\n");
  EXPECT_EQ(StoredTextFromEdit(""), "");
  EXPECT_EQ(EditTextFromStored(""), "");
}

}  // namespace
}  // namespace qv::image
