// The print area dialog's logic: its edits from the job's area and the 300 mm square check.
#include <gtest/gtest.h>

#include "ui/area_dialog.h"
#include "ui/tests/sheet_state_fixture.h"

namespace qv::ui {
namespace {

using testing::kTwoHeadPrinter;

// Checks the print area dialog against the job settings in the fixture's state. The settings hold
// left, top, right and bottom, while the dialog shows and accepts left, top, width and height, so
// both directions of that conversion are covered.
class AreaDialogTest : public testing::SheetStateFixture {};

TEST_P(AreaDialogTest, ShowsLeftTopWidthAndHeight) {
  LONG* area = state().jobSettings.priv.area;
  // Width is 110 - 10 = 100 and height is 220 - 20 = 200.
  area[0] = 10, area[1] = 20, area[2] = 110, area[3] = 220;
  EXPECT_EQ(AreaDialog(state()).texts(), (AreaTexts{u"10", u"20", u"100", u"200"}));
}

TEST_P(AreaDialogTest, AcceptsOnlyAreasInsideTheSquare) {
  struct Case {
    AreaTexts texts;
    bool valid;
    LONG area[4];
  };
  // The limit applies to the far edge: 299 + 1 = 300 passes, 250 + 60 = 310 and 250 + 51 = 301 do
  // not. A left of -1 is taken as 0 with the width kept.
  const Case cases[] = {
      {{u"0", u"0", u"300", u"300"}, true, {0, 0, 300, 300}},
      {{u"299", u"299", u"1", u"1"}, true, {299, 299, 300, 300}},
      {{u"abc", u"", u"5", u"6"}, true, {0, 0, 5, 6}},  // text that is no number counts as 0
      {{u"0", u"0", u"0", u"10"}, false, {}},
      {{u"0", u"0", u"10", u"0"}, false, {}},
      {{u"300", u"0", u"1", u"1"}, false, {}},
      {{u"0", u"300", u"1", u"1"}, false, {}},
      {{u"250", u"0", u"60", u"10"}, false, {}},
      {{u"0", u"250", u"10", u"51"}, false, {}},
      {{u"0", u"0", u"301", u"1"}, false, {}},
      {{u"-1", u"0", u"10", u"10"}, true, {0, 0, 10, 10}},
  };
  for (const Case& c : cases) {
    LONG* area = state().jobSettings.priv.area;
    // Marker values that no valid case produces, so a refused input can be shown to leave the area
    // untouched.
    area[0] = 1, area[1] = 2, area[2] = 3, area[3] = 4;
    auto message = AreaDialog(state()).accept(c.texts);
    EXPECT_EQ(!message, c.valid) << c.texts[0].size();
    if (c.valid) {
      EXPECT_EQ(std::vector<LONG>(area, area + 4), std::vector<LONG>(c.area, c.area + 4));
    } else {
      ASSERT_TRUE(message);
      EXPECT_EQ(*message, (DialogMessage{u"ｴﾗｰ", u"指定した値は有効ではありません。", true}));
      EXPECT_EQ(std::vector<LONG>(area, area + 4), (std::vector<LONG>{1, 2, 3, 4}));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Models, AreaDialogTest, ::testing::Values(kTwoHeadPrinter), testing::ModelName);

}  // namespace
}  // namespace qv::ui
