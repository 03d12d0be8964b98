// The colour page's controls driven offscreen: draw types, head reversal, the colour chooser
// with its custom colours, scratch-card printing, and the one-head form.
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/widgets/colour_page_widget.h"
#include "ui/widgets/tests/page_widget_fixture.h"

namespace qv::ui::testing {
namespace {

// Opens the page over settings prepared in the state, drives its controls with simulated clicks
// and keys, then compares controls and settings. Edits of draw type and head colours reach the
// state through store(), so the tests call it before reading those; the custom colours and the
// print area are read without it. Colours in the state are 0x00BBGGRR, so head 1's 0x000000FF
// shows as red and head 2's 0x00FF0000 as blue. Cases meant for one printer model skip themselves
// on the other.
class ColourPageWidgetTest : public PageWidgetFixture {
 protected:
  // The settings go in before Open(), whose fill() loads the controls from the state; set
  // afterwards, they would not show in the page.
  ColourPageWidget* OpenWith(LONG drawType) {
    auto& p = state().jobSettings.priv;
    p.drawType = drawType;
    p.head1Colour = 0x000000FF;
    p.head2Colour = 0x00FF0000;
    return Open<ColourPageWidget>();
  }
  // Reads the colour the box was given rather than its pixels. Without that property the result is
  // an invalid QColor, which equals none of the expected colours.
  static QColor Fill(QWidget* page, int box) { return Control(page, box)->property("fillColour").value<QColor>(); }
};

// Type 5 is the first list entry with reversal ticked; the scratch-card test stores the same entry
// as 4.
TEST_P(ColourPageWidgetTest, HeadReversalAndSwapOnBothChosenColours) {
  if (oneHead()) GTEST_SKIP();
  ColourPageWidget* page = OpenWith(5);
  auto* combo = Control<QComboBox>(page, 4055);
  auto* reverse = Control<QCheckBox>(page, 1002);
  EXPECT_EQ(combo->count(), 5);
  EXPECT_EQ(combo->currentText(), QString::fromUtf8("指定色 + 指定色"));
  EXPECT_TRUE(reverse->isChecked());
  EXPECT_TRUE(Control(page, 4068)->isEnabled());
  EXPECT_EQ(Fill(page, 1006), QColor(255, 0, 0));
  EXPECT_EQ(Fill(page, 1007), QColor(0, 0, 255));

  QTest::mouseClick(Control(page, 4068), Qt::LeftButton);  // 入れ換え
  EXPECT_EQ(Fill(page, 1006), QColor(0, 0, 255));
  QTest::mouseClick(reverse, Qt::LeftButton);
  EXPECT_FALSE(reverse->isChecked());
  // Down to "指定色 + ｸﾞﾚｰｽｹｰﾙ": head 2 grey, its button off.
  QTest::keyClick(combo, Qt::Key_Down);
  QTest::keyClick(combo, Qt::Key_Down);
  QTest::keyClick(combo, Qt::Key_Down);
  // Three steps down from entry 0; with reversal now off, this entry is stored as 6.
  EXPECT_EQ(combo->currentIndex(), 3);
  EXPECT_EQ(Fill(page, 1007), QColor(0x80, 0x80, 0x80));
  EXPECT_FALSE(Control(page, 4065)->isEnabled());
  EXPECT_EQ(state().jobSettings.priv.drawType, 5);  // stored only when the page is left
  page->store();
  EXPECT_EQ(state().jobSettings.priv.drawType, 6);
  // Grey is only what head 2's box shows: the red swapped into it is kept and stored, while head 1
  // has the blue.
  EXPECT_EQ(state().jobSettings.priv.head1Colour, 0x00FF0000u);
  EXPECT_EQ(state().jobSettings.priv.head2Colour, 0x000000FFu);
}

TEST_P(ColourPageWidgetTest, TheColourChooserStartsAtTheHeadsColourAndKeepsTheCustomColours) {
  ColourPageWidget* page = OpenWith(oneHead() ? 1 : 4);
  auto& custom = state().jobSettings.priv.customColours;
  // Slot i becomes the grey (i, i, i), so slot 5 reads (5, 5, 5). Greys look the same with red and
  // blue exchanged, so slot 15 later gets three different bytes to prove the order.
  for (int i = 0; i < 16; ++i) custom[i] = 0x00010101u * static_cast<COLORREF>(i);
  // The one-head form works with head 2's controls and colour: button 4065, box 1007 and
  // head2Colour, hence the blue preselected there.
  const int button = oneHead() ? 4065 : 4064;
  QColor preselected;
  QColor slot5;
  // Set up before the click, since the chooser is modal and the script has to close it. Results
  // are captured by reference and checked once the click returns.
  WhenModalOpens([](QWidget* w) { return w->objectName() == "ChooseColor"; },
                 [&](QWidget* w) {
                   auto* chooser = qobject_cast<QColorDialog*>(w);
                   ASSERT_NE(chooser, nullptr);
                   preselected = chooser->currentColor();
                   slot5 = QColorDialog::customColor(5);
                   QColorDialog::setCustomColor(15, QColor(0x12, 0x34, 0x56));
                   chooser->setCurrentColor(QColor(0, 128, 0));
                   chooser->accept();
                 });
  QTest::mouseClick(Control(page, button), Qt::LeftButton);
  EXPECT_EQ(preselected, oneHead() ? QColor(0, 0, 255) : QColor(255, 0, 0));
  EXPECT_EQ(slot5, QColor(5, 5, 5));
  EXPECT_EQ(custom[15], 0x00563412u);  // 0x00BBGGRR
  EXPECT_EQ(Fill(page, oneHead() ? 1007 : 1006), QColor(0, 128, 0));
  page->store();
  EXPECT_EQ(oneHead() ? state().jobSettings.priv.head2Colour : state().jobSettings.priv.head1Colour, 0x00008000u);
}

TEST_P(ColourPageWidgetTest, ScratchCardPrintingTakesHeadOnePlusTwoInYellow) {
  if (oneHead()) GTEST_SKIP();
  // Type 0 is the second entry, one step below the first, and offers neither option.
  ColourPageWidget* page = OpenWith(0);
  auto* head12 = Control<QCheckBox>(page, 1004);
  auto* scratch = Control<QCheckBox>(page, 4087);
  EXPECT_FALSE(head12->isEnabled());
  EXPECT_FALSE(scratch->isEnabled());
  QTest::keyClick(Control<QComboBox>(page, 4055), Qt::Key_Up);  // 指定色 + 指定色
  EXPECT_TRUE(scratch->isEnabled());
  QTest::mouseClick(scratch, Qt::LeftButton);
  // Scratch printing ticks the head 1+2 option and locks it. Unticking scratch only unlocks it, so
  // head12Use is still stored as 1 beside scratch 0.
  EXPECT_TRUE(head12->isChecked());
  EXPECT_FALSE(head12->isEnabled());
  EXPECT_TRUE(Control(page, 4066)->isEnabled());
  EXPECT_EQ(Fill(page, 1008), QColor(255, 255, 0));
  QTest::mouseClick(scratch, Qt::LeftButton);
  EXPECT_TRUE(head12->isEnabled());
  EXPECT_TRUE(head12->isChecked());
  // Area print enables its settings button.
  auto* area = Control<QCheckBox>(page, 1003);
  EXPECT_FALSE(Control(page, 4067)->isEnabled());
  QTest::mouseClick(area, Qt::LeftButton);
  EXPECT_TRUE(Control(page, 4067)->isEnabled());
  page->store();
  const auto& p = state().jobSettings.priv;
  EXPECT_EQ(p.drawType, 4);
  EXPECT_EQ(p.head12Use, 1);
  // Yellow (255, 255, 0) with red in the lowest byte, green above it and blue zero.
  EXPECT_EQ(p.head12Colour, 0x0000FFFFu);
  EXPECT_EQ(p.scratch, 0);
  EXPECT_EQ(p.areaPrint, 1);
}

TEST_P(ColourPageWidgetTest, TheAreaSettingsButtonOpensTheAreaDialog) {
  if (oneHead()) GTEST_SKIP() << "no area printing on one head";
  ColourPageWidget* page = OpenWith(4);
  // The settings button stays disabled until area print is ticked.
  QTest::mouseClick(Control(page, 1003), Qt::LeftButton);
  WhenModalOpens([](QWidget* w) { return w->objectName() == "336"; },
                 [](QWidget* dialog) {
                   const char* texts[] = {"10", "20", "30", "40"};
                   for (int i = 0; i < 4; ++i) Control<QLineEdit>(dialog, 4071 + i)->setText(texts[i]);
                   QTest::mouseClick(Control(dialog, 1), Qt::LeftButton);
                 });
  QTest::mouseClick(Control(page, 4067), Qt::LeftButton);
  const LONG* area = state().jobSettings.priv.area;
  // The last two fields are sizes added to the first two: 10 + 30 = 40 and 20 + 40 = 60.
  EXPECT_EQ((std::vector<LONG>{area[0], area[1], area[2], area[3]}), (std::vector<LONG>{10, 20, 40, 60}));
  EXPECT_EQ(state().jobSettings.priv.areaPrint, 1);
}

TEST_P(ColourPageWidgetTest, TheOneHeadFormHidesEverythingOfTwoHeads) {
  if (!oneHead()) GTEST_SKIP();
  // Type 4 belongs to two heads; the one-head form still has to open on its chosen-colour entry.
  ColourPageWidget* page = OpenWith(4);
  auto* combo = Control<QComboBox>(page, 4055);
  EXPECT_EQ(combo->count(), 2);
  EXPECT_EQ(combo->currentText(), QString::fromUtf8("指定色"));
  // isVisibleTo(page) tells whether a control would show if the page did, so the result does not
  // depend on the window really being on screen.
  for (int id : {1002, 1006, 4064, 1004, 1008, 4066, 4068, 1003, 4067, 4087})
    EXPECT_FALSE(Control(page, id)->isVisibleTo(page)) << id;
  EXPECT_TRUE(Control(page, 1007)->isVisibleTo(page));
  QTest::keyClick(combo, Qt::Key_Down);
  EXPECT_FALSE(Control(page, 4065)->isEnabled());
  page->store();
  EXPECT_EQ(state().jobSettings.priv.drawType, 3);
}

// The illustration shows the heads' own colours and how the draw type prints them; the
// one-head form names its head's row.
TEST_P(ColourPageWidgetTest, TheIllustrationShowsTheColoursAndDrawTypeChosen) {
  // The first two are the state's colours below as Qt sees them: 0x0000C000 is green 0xC0 alone,
  // 0x00008080 is red and green 0x80. The third is the bare card where nothing prints.
  const QColor green(0, 0xC0, 0), olive(0x80, 0x80, 0), card(252, 252, 246);
  auto& p = state().jobSettings.priv;
  p.head1Colour = 0x0000C000;
  p.head2Colour = 0x00008080;
  // Samples one pixel in the middle column, 48 being halfway between 28 and 68; y picks the row.
  const auto swatch = [](QWidget* page, int y) {
    // Swatches sit 28…68 across; the label's frame adds one pixel.
    return Control<QLabel>(page, 1014)->pixmap().toImage().pixelColor(1 + 48, 1 + y);
  };
  if (oneHead()) {
    p.drawType = 1;
    ColourPageWidget* page = Open<ColourPageWidget>();
    // Row 132 stands for printing in the chosen colour and row 164 for greyscale, so moving the
    // list down must empty the first.
    EXPECT_EQ(swatch(page, 132), olive);  // 指定色
    EXPECT_EQ(swatch(page, 164), card);   // not greyscale
    QTest::keyClick(Control<QComboBox>(page, 4055), Qt::Key_Down);  // ｸﾞﾚｰｽｹｰﾙ
    EXPECT_EQ(swatch(page, 132), card);
    // The head's row is labelled, and its box and button are named for it.
    QLabel* rowLabel = nullptr;
    for (auto* label : page->findChildren<QLabel*>())
      if (label->text() == QString::fromUtf8("ﾍｯﾄﾞ")) rowLabel = label;
    ASSERT_NE(rowLabel, nullptr);
    EXPECT_TRUE(rowLabel->isVisibleTo(page));
    EXPECT_EQ(Control(page, 1007)->accessibleName(), QString::fromUtf8("ﾍｯﾄﾞの色"));
    EXPECT_EQ(Control(page, 4065)->accessibleName(), QString::fromUtf8("ﾍｯﾄﾞの色 色変更..."));
    return;
  }
  p.drawType = 4;  // both heads in their chosen colours
  ColourPageWidget* page = Open<ColourPageWidget>();
  EXPECT_EQ(swatch(page, 122), green);
  EXPECT_EQ(swatch(page, 146), olive);
  p.drawType = 0;  // head 1 only: head 2's part stays bare
  // Open() fills a new page from the changed draw type and deletes the previous one, so the old
  // pointer must be replaced before it is used again.
  page = Open<ColourPageWidget>();
  EXPECT_EQ(swatch(page, 122), green);
  EXPECT_EQ(swatch(page, 146), card);
  p.drawType = 8;  // head 2 prints every other colour: a band of hues, though its box stays empty
  page = Open<ColourPageWidget>();
  EXPECT_EQ(swatch(page, 122), green);
  // The hue at this pixel is not fixed here; it need only differ from both the bare card and head
  // 2's own colour.
  EXPECT_NE(swatch(page, 146), card);
  EXPECT_NE(swatch(page, 146), olive);
  for (auto* label : page->findChildren<QLabel*>())
    EXPECT_FALSE(label->text() == QString::fromUtf8("ﾍｯﾄﾞ") && label->isVisibleTo(page)) << "for one head only";
}

INSTANTIATE_TEST_SUITE_P(BothModels, ColourPageWidgetTest, ::testing::Values(kTwoHeadPrinter, kOneHeadPrinter),
                         ModelName);

}  // namespace
}  // namespace qv::ui::testing
