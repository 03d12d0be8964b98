// The corner-mark dialog's values: typing, arrows, the draw method's controls and the OK checks.
#include "label/editing/corner_mark_dialog_logic.h"

#include <gtest/gtest.h>

namespace qv::image {
namespace {

using Logic = CornerMarkDialogLogic;

// Drives the dialog's values without a window. Each row has a text, a value and an up-down
// position in tenths. Typing updates the value and position but leaves the text alone, while an
// arrow step rewrites the texts from the values. accept reads the texts again and changes the
// settings only when they pass. The draw method decides the width label and whether the cross-only
// controls are enabled.
TEST(CornerMarkDialogLogic, OpensWithTheDocumentsValuesInTenths) {
  CornerMarkSettings settings;
  // Six different numbers, so a row that reads the wrong index shows up. Index 0 is WidthH, 1
  // WidthV, 2 DistanceX, 3 DistanceY and 5 LengthV.
  settings.dimensions = {0.3f, 0.5f, 12.5f, 7.0f, 20.0f, 30.0f};
  settings.drawMethod = 0;
  const Logic logic(settings);
  EXPECT_EQ(logic.text(Logic::DistanceX), "12.5");
  EXPECT_EQ(logic.upDownPosition(Logic::DistanceX), 125);
  EXPECT_EQ(logic.text(Logic::DistanceY), "7");
  EXPECT_EQ(logic.upDownPosition(Logic::LengthV), 300);
  EXPECT_EQ(logic.text(Logic::WidthH), "0.3");
  EXPECT_EQ(logic.upDownPosition(Logic::WidthH), 3);
  EXPECT_EQ(logic.upDownPosition(Logic::WidthV), 5);
  EXPECT_EQ(logic.lineWidthLabel(), "横線の太さ(&H)：");
  EXPECT_TRUE(logic.crossOnlyControlsEnabled());
}

TEST(CornerMarkDialogLogic, TypingClampsAndRoundsTheValueButKeepsTheText) {
  Logic logic{CornerMarkSettings{}};
  struct Case {
    Logic::Row row;
    const char* typed;
    int position;
    float value;
  };
  // 2.26 is 22.6 tenths, which rounds to position 23 and value 2.3. An empty text gives 0, below
  // the row's minimum, whereas "x" ends at the minimum.
  for (const Case& c : std::vector<Case>{{Logic::DistanceX, "150", 1000, 100.0f},
                                         {Logic::DistanceX, "0", 1, 0.1f},
                                         {Logic::DistanceY, "2.26", 23, 2.3f},
                                         {Logic::LengthH, "0.5", 10, 1.0f},
                                         {Logic::WidthV, "12", 100, 10.0f},
                                         {Logic::WidthH, "", 0, 0.0f},
                                         {Logic::LengthV, "x", 10, 1.0f}}) {
    logic.typed(c.row, c.typed);
    EXPECT_EQ(logic.upDownPosition(c.row), c.position) << c.typed;
    EXPECT_FLOAT_EQ(logic.value(c.row), c.value) << c.typed;
    EXPECT_EQ(logic.text(c.row), c.typed);
  }
}

TEST(CornerMarkDialogLogic, ArrowsStayInsideTheirRangeAndRewriteEveryEdit) {
  CornerMarkSettings settings;
  settings.dimensions[0] = 10.0f;  // horizontal width at its top
  settings.dimensions[1] = 0.1f;   // vertical width at its bottom
  Logic logic(settings);
  logic.typed(Logic::DistanceX, "150");
  // Already at the top, so the step changes no width, yet it still rewrites the other rows' texts.
  logic.stepped(Logic::WidthH, +1);
  EXPECT_EQ(logic.text(Logic::WidthH), "10");
  EXPECT_EQ(logic.upDownPosition(Logic::WidthH), 100);
  logic.stepped(Logic::WidthV, -1);
  EXPECT_EQ(logic.text(Logic::WidthV), "0.1");
  EXPECT_EQ(logic.text(Logic::DistanceX), "100");  // the typed 150 became its value
  logic.stepped(Logic::DistanceY, -1);
  // One step is a tenth: 10 goes down to 9.9.
  EXPECT_EQ(logic.text(Logic::DistanceY), "9.9");
}

TEST(CornerMarkDialogLogic, RectangleMethodDisablesLengthsAndRelabelsTheWidth) {
  // Default settings use the rectangle method; method 0 is the cross.
  Logic logic{CornerMarkSettings{}};
  EXPECT_FALSE(logic.crossOnlyControlsEnabled());
  EXPECT_EQ(logic.lineWidthLabel(), "線の太さ(&H)：");
  logic.chooseDrawMethod(0);
  EXPECT_TRUE(logic.crossOnlyControlsEnabled());
  EXPECT_EQ(logic.lineWidthLabel(), "横線の太さ(&H)：");
}

TEST(CornerMarkDialogLogic, OkChecksEveryEditInOrderAndCopiesOnlyWhenAllPass) {
  struct Case {
    Logic::Row row;
    const char* typed;
    const char* message;
  };
  // An empty text gets the range message, but "1x" gets the one for text that is not a number.
  for (const Case& c : std::vector<Case>{
           {Logic::DistanceX, "150", "0.1 から 100 までの数値を入力してください。"},
           {Logic::LengthH, "", "1 から 100 までの数値を入力してください。"},
           {Logic::WidthV, "0.05", "0.1 から 10 までの数値を入力してください。"},
           {Logic::DistanceY, "1x", "数値を入力してください。"}}) {
    CornerMarkSettings settings;
    const CornerMarkSettings before = settings;
    Logic logic(settings);
    logic.typed(c.row, c.typed);
    const auto refusal = logic.accept(settings);
    ASSERT_TRUE(refusal) << c.typed;
    EXPECT_EQ(refusal->row, c.row);
    EXPECT_EQ(refusal->message, c.message);
    // One refused row keeps the valid rows from being copied too.
    EXPECT_EQ(settings.dimensions, before.dimensions);
  }

  CornerMarkSettings settings;
  Logic logic(settings);
  logic.chooseDrawMethod(0);
  logic.typed(Logic::DistanceX, " 2.25 ");
  logic.typed(Logic::LengthV, "100");
  // accept returns the refusal, so an empty result means the settings were written.
  ASSERT_FALSE(logic.accept(settings));
  EXPECT_EQ(settings.drawMethod, 0);
  EXPECT_FLOAT_EQ(settings.dimensions[2], 2.25f);  // read again from the text as typed
  EXPECT_FLOAT_EQ(settings.dimensions[5], 100.0f);
  EXPECT_FLOAT_EQ(settings.dimensions[0], 0.1f);
}

}  // namespace
}  // namespace qv::image
