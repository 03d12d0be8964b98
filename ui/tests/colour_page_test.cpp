// The colour page's logic: draw types, enabling, head colours and the one-head form.
#include <gtest/gtest.h>

#include "ui/colour_page.h"
#include "ui/tests/sheet_state_fixture.h"

namespace qv::ui {
namespace {

using testing::kOneHeadPrinter;
using testing::kTwoHeadPrinter;

// Checks what the colour page shows and saves, for printers with two heads and with one. Open puts
// the colour fields into the fixture's state, builds a page over it and runs initialise and fill,
// so a test starts with a page ready to read. Tests then use the page's setters and look at
// control flags and box colours. Colours and the draw type are checked in the job settings after
// store(), while area printing and custom colours are expected there at once.
constexpr COLORREF kFace = 0x00D0D0D0;
constexpr COLORREF kRed = 0x000000FF, kBlue = 0x00FF0000, kGreen = 0x0000FF00;

class ColourPageTest : public testing::SheetStateFixture {
 protected:
  // A page opened over the given colour fields, as the sheet does.
  ColourPage Open(LONG drawType, LONG head12Use = 0, LONG scratch = 0) {
    // The fields must be set before the page is built, because the page takes its starting values
    // from this state.
    auto& p = state().jobSettings.priv;
    p.drawType = drawType;
    p.head1Colour = kRed;
    p.head2Colour = kBlue;
    p.head12Colour = kGreen;
    p.head12Use = head12Use;
    p.scratch = scratch;
    ColourPage page(state());
    page.initialise();
    page.fill();
    return page;
  }
};

TEST_P(ColourPageTest, EachDrawTypeFillsTheBoxesAndEnablesTheButtons) {
  if (oneHead()) GTEST_SKIP() << "the two-head table";
  struct Case {
    COLORREF head1Box, head2Box;
    bool head1Button, head2Button, swap;
    LONG head1Use, head2Use;
  };
  // F is the colour the test passes to boxColour as the button face; a box that gives it back
  // shows no colour of its own. G is the grey that the one-head form also shows for its greyscale
  // row.
  constexpr COLORREF R = kRed, B = kBlue, G = 0x00808080, F = kFace;
  const Case cases[10] = {
      {R, F, true, false, false, 1, 0},
      {F, B, false, true, false, 0, 1},
      {G, F, false, false, false, 1, 0},
      {F, G, false, false, false, 0, 1},
      {R, B, true, true, true, 1, 1},
      {R, B, true, true, true, 1, 1},
      {R, G, true, false, false, 1, 1},
      {G, B, false, true, false, 1, 1},
      {R, F, true, false, false, 1, 1},
      {F, B, false, true, false, 1, 1},
  };
  // For d = 6 the table has {R, G, true, false, false, 1, 1}: head 1 shows red and can be changed,
  // head 2 is grey with its button off, swapping is off, and both heads are stored as used. 6 is
  // even, so head reversal is unchecked.
  for (LONG d = 0; d < 10; ++d) {
    SCOPED_TRACE(d);
    const Case& c = cases[d];
    ColourPage page = Open(d);
    EXPECT_EQ(page.boxColour(kControlHead1Box, kFace), c.head1Box);
    EXPECT_EQ(page.boxColour(kControlHead2Box, kFace), c.head2Box);
    EXPECT_EQ(page.control(kControlHead1Colour).enabled, c.head1Button);
    EXPECT_EQ(page.control(kControlHead2Colour).enabled, c.head2Button);
    EXPECT_EQ(page.control(kControlSwap).enabled, c.swap);
    EXPECT_EQ(page.control(kControlHeadReverse).checked, d % 2 == 1);
    page.store();
    EXPECT_EQ(state().jobSettings.priv.head1Use, c.head1Use);
    EXPECT_EQ(state().jobSettings.priv.head2Use, c.head2Use);
    // The head 1+2 controls and scratch-card printing belong to the draw types of both heads.
    const bool both = d >= 4;
    for (int id : {kControlHead12, kControlHead12Box, kControlScratch})
      EXPECT_EQ(page.control(id).enabled, both) << id;
    // Open left head12Use at 0, so the colour button is off and the box shows the button face even
    // where the head 1+2 check box is enabled.
    EXPECT_FALSE(page.control(kControlHead12Colour).enabled);
    EXPECT_EQ(page.boxColour(kControlHead12Box, kFace), kFace);
  }
}

TEST_P(ColourPageTest, RowsAndHeadReversal) {
  if (oneHead()) GTEST_SKIP() << "the two-head combo";
  // Two neighbouring draw types share a row and differ in head reversal, but rows do not follow
  // draw type order: row 0 holds 4 and 5, row 1 holds 0 and 1.
  const int rowOf[10] = {1, 1, 2, 2, 0, 0, 3, 3, 4, 4};
  for (LONG d = 0; d < 10; ++d) EXPECT_EQ(Open(d).row(), rowOf[d]) << d;

  ColourPage page = Open(5);
  EXPECT_EQ(page.row(), 0);
  EXPECT_TRUE(page.control(kControlHeadReverse).checked);
  EXPECT_TRUE(page.control(kControlSwap).enabled);
  page.toggleHeadReverse();
  EXPECT_EQ(page.drawType(), 4);
  EXPECT_FALSE(page.control(kControlHeadReverse).checked);
  // A row keeps the head reversal that is checked.
  const LONG chosen[5][2] = {{4, 5}, {0, 1}, {2, 3}, {6, 7}, {8, 9}};
  for (int row = 0; row < 5; ++row)
    for (bool reverse : {false, true}) {
      // True means that the row exists, not that something changed: the first round chooses row 0
      // without reversal while the page is already at draw type 4. Row 5 is past the last row and
      // is refused.
      EXPECT_TRUE(page.chooseRow(row, reverse));
      EXPECT_EQ(page.drawType(), chosen[row][reverse]);
    }
  EXPECT_FALSE(page.chooseRow(5, false));
}

TEST_P(ColourPageTest, DrawTypeEightShowsHeadTwoAsButtonFaceThoughItPrints) {
  if (oneHead()) GTEST_SKIP();
  ColourPage page = Open(8);
  page.store();
  EXPECT_EQ(page.boxColour(kControlHead2Box, kFace), kFace);
  EXPECT_EQ(state().jobSettings.priv.head2Use, 1);
}

TEST_P(ColourPageTest, HeadOnePlusTwoAndScratchCardPrinting) {
  if (oneHead()) GTEST_SKIP();
  ColourPage page = Open(4, 1);
  EXPECT_TRUE(page.control(kControlHead12).checked);
  EXPECT_TRUE(page.control(kControlHead12Colour).enabled);
  EXPECT_EQ(page.boxColour(kControlHead12Box, kFace), kGreen);

  page.setHead12(false);
  EXPECT_FALSE(page.control(kControlHead12Colour).enabled);
  EXPECT_EQ(page.boxColour(kControlHead12Box, kFace), kFace);
  EXPECT_EQ(page.colour(Head::Both), kGreen);  // the colour stays for later
  // Switching head 1+2 on again sets yellow; the green that was kept is not brought back.
  page.setHead12(true);
  EXPECT_EQ(page.colour(Head::Both), kYellow);

  // Scratch-card printing takes yellow even over a colour chosen before.
  page.chooseColour(Head::Both, kGreen, page.customColours());
  // Scratch-card printing forces head 1+2 on: its box is checked and locked, while the colour
  // button stays usable. Ending it unlocks the box but leaves it checked and yellow, and store()
  // writes that.
  page.setScratch(true);
  EXPECT_EQ(page.colour(Head::Both), kYellow);
  EXPECT_TRUE(page.control(kControlHead12).checked);
  EXPECT_FALSE(page.control(kControlHead12).enabled);
  EXPECT_TRUE(page.control(kControlHead12Colour).enabled);
  page.setScratch(false);
  EXPECT_TRUE(page.control(kControlHead12).enabled);
  EXPECT_TRUE(page.control(kControlHead12).checked);
  page.store();
  EXPECT_EQ(state().jobSettings.priv.head12Use, 1);
  EXPECT_EQ(state().jobSettings.priv.head12Colour, kYellow);
  EXPECT_EQ(state().jobSettings.priv.scratch, 0);
}

TEST_P(ColourPageTest, AreaPrintEnablesItsSettingsButton) {
  ColourPage page = Open(oneHead() ? 1 : 4);
  // On the one-head printer these controls are hidden, yet the setter still works, and it writes
  // areaPrint without store().
  page.setAreaPrint(true);
  EXPECT_TRUE(page.control(kControlAreaSettings).enabled);
  EXPECT_EQ(state().jobSettings.priv.areaPrint, 1);
  page.setAreaPrint(false);
  EXPECT_FALSE(page.control(kControlAreaSettings).enabled);
}

TEST_P(ColourPageTest, ColoursReachTheJobSettingsOnlyWhenThePageIsLeft) {
  ColourPage page = Open(oneHead() ? 1 : 4);
  // The page now holds blue and red, and head 2 then becomes 0x00010203. The state keeps its old
  // blue for head 2 until store() writes both heads.
  page.swapColours();
  std::array<COLORREF, 16> custom{};
  custom[0] = 0x00112233;
  custom[15] = 0x00445566;
  EXPECT_TRUE(page.chooseColour(Head::Two, 0x00010203, custom));
  EXPECT_FALSE(page.chooseColour(Head::Two, 0x00010203, custom));  // the same colour again
  EXPECT_EQ(state().jobSettings.priv.head2Colour, kBlue);
  EXPECT_EQ(state().jobSettings.priv.customColours[0], 0x00112233u);  // custom colours at once
  EXPECT_EQ(state().jobSettings.priv.customColours[15], 0x00445566u);
  page.store();
  EXPECT_EQ(state().jobSettings.priv.head1Colour, kBlue);
  EXPECT_EQ(state().jobSettings.priv.head2Colour, 0x00010203u);
}

TEST_P(ColourPageTest, TheOneHeadModelKeepsChosenColourOrGreyscale) {
  if (!oneHead()) GTEST_SKIP();
  // Draw type 4 is not kept on a one-head printer: the page turns it into 1, the chosen colour,
  // and row 1 gives 3, greyscale. Head 2's box and button serve the single head.
  ColourPage page = Open(4);
  EXPECT_EQ(page.drawType(), 1);
  EXPECT_EQ(page.rows(), (std::vector<std::u16string_view>{u"指定色", u"ｸﾞﾚｰｽｹｰﾙ"}));
  EXPECT_EQ(page.row(), 0);
  page.store();
  EXPECT_EQ(state().jobSettings.priv.drawType, 1);
  for (int id : {kLabelHead1, kLabelHead2, kControlHead1Box, kControlHead1Colour, kControlHead12,
                 kControlHead12Box, kControlHead12Colour, kControlSwap, kControlHeadReverse,
                 kControlAreaPrint, kControlAreaSettings, kControlScratch})
    EXPECT_FALSE(page.control(id).visible) << id;
  EXPECT_TRUE(page.control(kControlHead2Box).visible);
  EXPECT_TRUE(page.control(kControlHead2Colour).enabled);
  EXPECT_EQ(page.boxColour(kControlHead2Box, kFace), kBlue);
  page.chooseRow(1, false);
  EXPECT_EQ(page.drawType(), 3);
  EXPECT_FALSE(page.control(kControlHead2Colour).enabled);
  EXPECT_EQ(page.boxColour(kControlHead2Box, kFace), 0x00808080u);
  EXPECT_EQ(page.illustration(), kPictureOneHeadLayout);
  EXPECT_EQ(page.helpTopic(), u"::html/help_page_spot1.htm");
}

INSTANTIATE_TEST_SUITE_P(BothModels, ColourPageTest, ::testing::Values(kTwoHeadPrinter, kOneHeadPrinter),
                         testing::ModelName);

}  // namespace
}  // namespace qv::ui
