// The print quality page's logic: rows and corrections from the job settings, stored on leaving.
#include <gtest/gtest.h>

#include "ui/quality_page.h"
#include "ui/tests/sheet_state_fixture.h"

namespace qv::ui {
namespace {

using testing::kOneHeadPrinter;
using testing::kTwoHeadPrinter;

class QualityPageTest : public testing::SheetStateFixture {};

TEST_P(QualityPageTest, ShowsTheStoredModesAndStoresTheChosenOnesOnLeaving) {
  // A reference into the live settings, so the later checks see at once when the page writes to
  // them.
  auto& p = state().jobSettings.priv;
  // Values other than 0 in nearly all fields, with brightness at -100, show that fill() reads the
  // settings and does not merely start from zeros.
  p.quality = 1, p.ribbonSave = 3, p.halftone = 0, p.transfer = 1, p.brightness = -100, p.contrast = 55;
  QualityPage page(state());
  page.fill();
  EXPECT_EQ(page.row(kControlQuality), 1);
  EXPECT_EQ(page.row(kControlRibbonSave), 3);
  EXPECT_EQ(page.row(kControlHalftone), 0);
  EXPECT_EQ(page.row(kControlTransfer), 1);
  EXPECT_EQ(page.brightness(), -100);
  EXPECT_EQ(page.contrast(), 55);

  EXPECT_TRUE(page.chooseRow(kControlRibbonSave, 0));
  // The quality list has two rows, 0 and 1. The refused choice must leave row 1 in place, as the
  // stored quality shows after store().
  EXPECT_FALSE(page.chooseRow(kControlQuality, 2));  // no such row
  page.moveBrightness(100);
  page.moveContrast(-7);
  // The page keeps its edits to itself until store(), so leaving without it loses them and the job
  // stays as it was.
  EXPECT_EQ(p.brightness, -100);  // nothing stored before the page is left
  page.store();
  EXPECT_EQ(p.quality, 1);
  EXPECT_EQ(p.ribbonSave, 0);
  EXPECT_EQ(p.transfer, 1);
  EXPECT_EQ(p.brightness, 100);
  EXPECT_EQ(p.contrast, -7);
}

// The position of a text is the number stored in the job settings, so reordering the rows would
// change the meaning of saved jobs.
TEST_P(QualityPageTest, RowsComeFromTheStringTable) {
  EXPECT_EQ(QualityPage::Rows(kControlQuality), (std::vector<std::u16string_view>{u"高速モード", u"高品質モード"}));
  EXPECT_EQ(QualityPage::Rows(kControlRibbonSave),
            (std::vector<std::u16string_view>{u"リボンセーブしない", u"リボンセーブ１", u"リボンセーブ２", u"リボンセーブ３"}));
  EXPECT_EQ(QualityPage::Rows(kControlHalftone), (std::vector<std::u16string_view>{u"粗い", u"細かい"}));
  EXPECT_EQ(QualityPage::Rows(kControlTransfer), (std::vector<std::u16string_view>{u"標準モード", u"可変データモード"}));
}

INSTANTIATE_TEST_SUITE_P(BothModels, QualityPageTest, ::testing::Values(kTwoHeadPrinter, kOneHeadPrinter),
                         testing::ModelName);

}  // namespace
}  // namespace qv::ui
