// The new-paper wizard's pages and Finish on a real store.
#include <gtest/gtest.h>

#include "papers/new_paper_wizard.h"
#include "papers/tests/tool_store_fixture.h"

namespace qv::papers::testing {
namespace {

// Drives the wizard the way its pages would, on a table of two papers, and looks at the messages
// shown, the numbers on page 2 and the stored bytes. The order of calls matters: chooseType, then
// next with the name, then enterPage2 to load the type's sizes, then finish with six texts. Those
// texts come from Boxes, with single entries replaced to provoke a refusal or a certain record. A
// refused step leaves the table as it was.
class NewPaperWizardTest : public ToolStoreTest {
 protected:
  void SetUp() override { UseTable({Paper("A", 50), Paper("Card", 60)}); }
  std::array<std::string, 6> Boxes() const {
    std::array<std::string, 6> texts;
    for (int k = 0; k < 6; ++k) texts[k] = std::to_string(wizard.boxValue(k));
    return texts;
  }
  NewPaperWizard wizard{tool};
};

TEST_F(NewPaperWizardTest, NameRulesKeepThePageOnTheFirstFailure) {
  const std::string thirtyOne(31, 'a');
  // The kana is three bytes in UTF-8 but two in the Japanese ANSI code page, so the name has 60
  // characters and 2 + 59 = 61 bytes there; the limit counts those bytes.
  const std::string sixtyOneBytes = "\xE3\x81\x82" + std::string(59, 'a');  // "あ" + 59: 60 characters
  struct Case {
    std::string name;
    const char* caption;
    const char* text;
  } cases[] = {
      {"", "用紙の作成", "用紙名を入力して下さい。"},
      {"   ", "用紙の作成", "用紙名が無効です。"},
      {" A", "用紙の作成", "用紙名が無効です。"},
      {"A ", "用紙の作成", "用紙名が無効です。"},
      {"Card", "用紙の作成", "用紙名が重複しています。"},
      {thirtyOne, "用紙の作成", "用紙名が３０文字を超えています。"},
      {sixtyOneBytes, "用紙設定ツール", "60 文字以内で入力してください。"},  // the framework's check first
  };
  for (const Case& c : cases) {
    box.shown.clear();
    EXPECT_FALSE(wizard.next(c.name, 0)) << c.name;
    ASSERT_EQ(box.shown.size(), 1u) << c.name;
    EXPECT_EQ(box.shown[0].caption, c.caption) << c.name;
    EXPECT_EQ(box.shown[0].text, c.text) << c.name;
    EXPECT_EQ(box.shown[0].icon, Icon::Warning);
  }
  box.shown.clear();
  EXPECT_TRUE(wizard.next("card", 1));                                                          // letter case makes it another name
  EXPECT_TRUE(wizard.next("あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほ", 1));  // 30 characters, 60 bytes
  EXPECT_TRUE(wizard.next("A B", 1));
  EXPECT_TRUE(box.shown.empty());
}

TEST_F(NewPaperWizardTest, PageTwoStartsFromTheTypeEveryTime) {
  struct Case {
    // Width, length, then the top, bottom, left and right margins in mm. Type 3 leaves 120 - 8 - 8
    // = 104 mm of printable width.
    int type;
    PaperSize size;
  } cases[] = {{0, {55, 91, 0, 0, 0, 0}}, {1, {100, 148, 0, 0, 0, 0}}, {2, {103, 154, 0, 0, 0, 0}}, {3, {120, 235, 0, 0, 8, 8}}, {4, {50, 150, 0, 0, 0, 0}}};
  for (const Case& c : cases) {
    wizard.chooseType(c.type);
    ASSERT_TRUE(wizard.next("New", c.type));
    wizard.enterPage2();
    EXPECT_EQ(wizard.size(), c.size) << c.type;
  }
  // Typed on page 2, Back, Next: the type's default width again.
  std::array<std::string, 6> typed = Boxes();
  typed[0] = "70";
  typed[2] = "145";  // refused at Finish: 5 mm of printable length
  EXPECT_FALSE(wizard.finish(typed));
  // The refused Finish has still taken over the typed width, so the next enterPage2 has something
  // to reset.
  EXPECT_EQ(wizard.boxValue(0), 70);
  wizard.enterPage2();
  EXPECT_EQ(wizard.boxValue(0), 50);
  EXPECT_EQ(wizard.boxValue(2), 0);
  EXPECT_EQ(tool.paperCount(), 2);
}

TEST_F(NewPaperWizardTest, FinishChecksRangesThenMargins) {
  wizard.chooseType(3);
  ASSERT_TRUE(wizard.next("Envelope", 3));
  wizard.enterPage2();
  struct Case {
    int box;
    const char* text;
    const char* caption;
    const char* message;
  } cases[] = {
      {0, "44", "用紙設定ツール", "45 から 120 までの整数を入力してください。"},
      {1, "x", "用紙設定ツール", "正の整数を入力してください。"},
      {2, "-1", "用紙設定ツール", "正の整数を入力してください。"},
      {5, "111", "用紙設定ツール", "0 から 110 までの整数を入力してください。"},
      {4, "7", "用紙の作成", "余白の設定、または用紙サイズと余白の関係が有効範囲外です。"},  // 105 printable
  };
  for (const Case& c : cases) {
    std::array<std::string, 6> texts = Boxes();
    texts[c.box] = c.text;
    box.shown.clear();
    // 99 is neither a box number nor -1, so a finish that left the value alone would be noticed.
    int failed = 99;
    EXPECT_FALSE(wizard.finish(texts, &failed)) << c.text;
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].caption, c.caption);
    EXPECT_EQ(box.shown[0].text, c.message);
    // A range refusal names its box; the margin check weighs several boxes together and reports
    // -1.
    EXPECT_EQ(failed, std::string(c.caption) == "用紙の作成" ? -1 : c.box);
    // Loads the defaults again, because the refused texts stay in the wizard and Boxes would carry
    // them into the next case.
    wizard.enterPage2();
  }
  EXPECT_EQ(tool.paperCount(), 2);
  EXPECT_EQ(LabelData().size(), 0u);  // nothing stored yet
}

TEST_F(NewPaperWizardTest, FinishAppendsAStoredRecord) {
  // Starts on paper 0 so that the move to the new paper, index 2, can be seen.
  tool.setCurrentPaper(0);
  wizard.chooseType(3);
  ASSERT_TRUE(wizard.next("Envelope", 3));
  wizard.enterPage2();
  std::array<std::string, 6> texts = Boxes();
  texts[0] = "59";  // below 60 mm: narrow ribbons
  texts[4] = "0";
  texts[5] = "0";
  ASSERT_TRUE(wizard.finish(texts));
  EXPECT_EQ(tool.currentPaper(), 2);
  std::vector<BYTE> stored = LabelData();
  // A 4-byte paper count, then three records of 160 bytes: 484 in total.
  ASSERT_EQ(stored.size(), 4u + 3 * 160u);
  EXPECT_EQ(stored[0], 3);
  // The new record, byte for byte.
  std::vector<BYTE> expected(160, 0);
  expected[0] = 160;
  const char name[] = "Envelope";
  // Two bytes per character with the high byte zero; the terminator comes from the zero fill.
  for (int i = 0; i < 8; ++i) expected[4 + 2 * i] = name[i];
  // Writes four bytes, lowest first: 59000 = 0xE678 becomes 78 E6 00 00.
  auto put = [&](int at, int value) {
    for (int i = 0; i < 4; ++i) expected[at + i] = static_cast<BYTE>(static_cast<unsigned>(value) >> (8 * i));
  };
  put(68, 59000);
  put(72, 235000);
  put(92, 3);   // envelope
  put(128, 1);  // option bits
  put(132, 1);  // white text
  put(136, 1);  // Head 1 narrow
  put(148, 1);  // Head 2 narrow
  // Skips the count and the two older records to reach the appended one.
  EXPECT_EQ(std::vector<BYTE>(stored.begin() + 4 + 320, stored.end()), expected);
}

}  // namespace
}  // namespace qv::papers::testing
