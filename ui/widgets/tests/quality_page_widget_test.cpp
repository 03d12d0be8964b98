// The print quality page's controls driven offscreen.
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>

#include "ui/widgets/quality_page_widget.h"
#include "ui/widgets/tests/page_widget_fixture.h"

namespace qv::ui::testing {
namespace {

// The class adds nothing to the shared fixture and only gives these tests a suite name of their
// own.
class QualityPageWidgetTest : public PageWidgetFixture {};

TEST_P(QualityPageWidgetTest, TrackBarsShowTheirValueAtOnceAndStoreOnLeaving) {
  // This is a reference into the sheet state, so the checks below see what the page writes there.
  auto& p = state().jobSettings.priv;
  // The values are set before the page opens, because the controls take them over then.
  p.quality = 1, p.ribbonSave = 2, p.halftone = 1, p.transfer = 0, p.brightness = -5, p.contrast = 95;
  auto* page = Open<QualityPageWidget>();
  EXPECT_EQ(Control<QComboBox>(page, 4055)->currentText(), QString::fromUtf8("高品質モード"));
  EXPECT_EQ(Control<QComboBox>(page, 4056)->currentText(), QString::fromUtf8("リボンセーブ２"));
  EXPECT_EQ(Control<QComboBox>(page, 4057)->currentText(), QString::fromUtf8("細かい"));
  EXPECT_EQ(Control<QComboBox>(page, 4058)->currentText(), QString::fromUtf8("標準モード"));
  auto* brightness = Control<QSlider>(page, 3020);
  auto* contrast = Control<QSlider>(page, 3023);
  EXPECT_EQ(Control<QLineEdit>(page, 4071)->text(), "-5");
  EXPECT_EQ(Control<QLineEdit>(page, 4072)->text(), "95");
  EXPECT_EQ(brightness->minimum(), -100);
  EXPECT_EQ(brightness->maximum(), 100);

  QTest::keyClick(brightness, Qt::Key_Right);   // line size 1
  QTest::keyClick(brightness, Qt::Key_PageUp);  // page size 10
  QTest::keyClick(contrast, Qt::Key_PageUp);    // stops at 100
  // From -5, one line step and one page step give -5 + 1 + 10 = 6. The contrast would reach 95 +
  // 10 = 105 and is held at 100.
  EXPECT_EQ(Control<QLineEdit>(page, 4071)->text(), "6");
  EXPECT_EQ(Control<QLineEdit>(page, 4072)->text(), "100");
  QTest::keyClick(Control<QComboBox>(page, 4058), Qt::Key_Down);
  // The edits already show the new values, but the state must stay unchanged until store() is
  // called.
  EXPECT_EQ(p.brightness, -5);
  page->store();
  EXPECT_EQ(p.brightness, 6);
  EXPECT_EQ(p.contrast, 100);
  EXPECT_EQ(p.transfer, 1);
  // A setting that nobody touched must come through store() with its old value.
  EXPECT_EQ(p.ribbonSave, 2);
}

INSTANTIATE_TEST_SUITE_P(BothModels, QualityPageWidgetTest, ::testing::Values(kTwoHeadPrinter, kOneHeadPrinter),
                         ModelName);

}  // namespace
}  // namespace qv::ui::testing
