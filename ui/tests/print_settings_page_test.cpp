// The print settings page's logic: which paper it selects, what it stores when left, the paper
// copy a paper change gives, the pictures and when the paper information may open.
#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

#include "platform/windows/windows.h"
#include "ui/print_settings_page.h"
#include "ui/tests/sheet_state_fixture.h"

namespace qv::ui {
namespace {

using testing::kOneHeadPrinter;
using testing::kTwoHeadPrinter;

class PrintSettingsPageTest : public testing::SheetStateFixture {};

// Clears the whole array first, so a shorter name leaves no tail of the previous one and stays
// terminated. The name must be shorter than dmFormName, since the copy does not check its length.
void SetFormName(JobSettings& job, std::u16string_view name) {
  std::fill(std::begin(job.pub.dmFormName), std::end(job.pub.dmFormName), u'\0');
  std::copy(name.begin(), name.end(), job.pub.dmFormName);
}

// The lookup goes by the form name when DM_FORMNAME is set, else by the selected paper record, and
// ends at row 0 when nothing matches. A set but unknown name goes straight to row 0, even though
// selected paper 3 is in the table.
TEST_P(PrintSettingsPageTest, FillSelectsTheFormNameOrElseTheSelectedPaper) {
  SheetState& s = state();
  ASSERT_EQ(s.papers.size(), 13u);
  struct Case {
    bool formNameField;
    std::u16string_view formName;
    int selectedPaper;  // index into the table for the selected paper record; −1: a stranger
    int row;
  };
  const Case cases[] = {
      {true, u"封筒洋形２号(114 x 162)", 0, 6},
      {false, u"封筒洋形２号(114 x 162)", 3, 3},  // without DM_FORMNAME the name is not looked at
      {true, u"どこにもない用紙", 3, 0},
      {false, u"", -1, 0},
  };
  for (const Case& c : cases) {
    if (c.formNameField)
      s.jobSettings.pub.dmFields |= DM_FORMNAME;
    else
      s.jobSettings.pub.dmFields &= ~DM_FORMNAME;
    SetFormName(s.jobSettings, c.formName);
    s.selectedPaper = c.selectedPaper >= 0 ? s.papers[c.selectedPaper] : PaperRecord{};
    // The name has to be set after the record is assigned, which would otherwise overwrite it.
    if (c.selectedPaper < 0) s.selectedPaper.setName(u"別の用紙");
    // An index outside the 13 rows, so the check below passes only if fill() really writes the row
    // it found.
    s.selectedPaperIndex = 99;
    PrintSettingsPage page(s);
    page.fill();
    EXPECT_EQ(page.paperRow(), c.row) << c.selectedPaper;
    EXPECT_EQ(s.selectedPaperIndex, c.row);
    ASSERT_EQ(page.paperNames().size(), 13u);
    EXPECT_EQ(page.paperNames()[12], u"席札Ｍ(62 x 120)");
  }
}

TEST_P(PrintSettingsPageTest, LeavingThePageStoresItsControls) {
  SheetState& s = state();
  // Set beforehand so that store() has something to clear. In a DEVMODE these length and width
  // flags override dmPaperSize, so leaving them set would let an old custom size win over the
  // chosen paper.
  s.jobSettings.pub.dmFields |= DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COPIES;
  const JobSettings before = s.jobSettings;
  PrintSettingsPage page(s);
  page.fill();
  EXPECT_EQ(page.copiesText(), u"1");
  EXPECT_FALSE(page.landscape());

  page.choosePaper(4);
  page.editCopies(u"12");
  page.setLandscape(true);
  page.setRotate180(true);
  page.setOrientationLock(true);
  page.store();

  // A reference, not a copy, so the checks after the second store() see its results.
  const JobSettings& job = s.jobSettings;
  EXPECT_EQ(job.pub.dmCopies, 12);
  EXPECT_EQ(job.pub.dmPaperSize, 261);
  EXPECT_EQ(std::u16string(job.pub.dmFormName), u"カード２号(103 x 154)");
  // Just the two size flags go; DM_COPIES and the rest must stay as they were.
  EXPECT_EQ(job.pub.dmFields, before.pub.dmFields & ~(DM_PAPERLENGTH | DM_PAPERWIDTH));
  // 2 is DMORIENT_LANDSCAPE and 1, checked further down, is DMORIENT_PORTRAIT.
  EXPECT_EQ(job.pub.dmOrientation, 2);
  EXPECT_EQ(job.priv.rotate180, 1);
  EXPECT_EQ(job.priv.orientationLock, 1);
  EXPECT_EQ(std::memcmp(&s.selectedPaper, &s.papers[4], sizeof(PaperRecord)), 0);

  // The switches are turned back to show that store() also writes the off state and does not
  // merely set values.
  page.setLandscape(false);
  page.setRotate180(false);
  page.setOrientationLock(false);
  page.store();
  EXPECT_EQ(job.pub.dmOrientation, 1);
  EXPECT_EQ(job.priv.rotate180, 0);
  EXPECT_EQ(job.priv.orientationLock, 0);
}

TEST_P(PrintSettingsPageTest, CopiesAreStoredAsAPositiveSixteenBitCount) {
  struct Case {
    std::u16string_view text;
    SHORT copies;
  };
  // A count that is not positive, or text that is no number, becomes 1. 40000 does not fit a
  // SHORT: its sixteen bits read as -25536, so it gives 1 as well. 65537 is 0x10001, whose low
  // sixteen bits are 1. It follows the 7, so a skipped store would show.
  const Case cases[] = {{u"0", 1}, {u"", 1}, {u"abc", 1}, {u"-5", 1}, {u"9999", 9999}, {u"7", 7}, {u"65537", 1}, {u"40000", 1}};
  for (const Case& c : cases) {
    PrintSettingsPage page(state());
    page.fill();
    page.editCopies(c.text);
    page.store();
    EXPECT_EQ(state().jobSettings.pub.dmCopies, c.copies) << c.copies;
  }
}

// The result tells the caller whether the sheet has changed. Empty text counts as a change from 3,
// since it would be stored as 1.
TEST_P(PrintSettingsPageTest, ACopiesEditChangesTheSheetOnlyWhenTheNumberDiffers) {
  state().jobSettings.pub.dmCopies = 3;
  PrintSettingsPage page(state());
  page.fill();
  EXPECT_FALSE(page.editCopies(u"3"));
  EXPECT_TRUE(page.editCopies(u"30"));
  EXPECT_TRUE(page.editCopies(u""));
  EXPECT_EQ(state().jobSettings.pub.dmCopies, 3);  // stored only when the page is left
}

TEST_P(PrintSettingsPageTest, TheJobKeepsItsPaperCopyUntilAnotherPaperIsChosen) {
  SheetState& s = state();
  PrintSettingsPage page(s);
  page.fill();
  ASSERT_EQ(page.paperRow(), 0);
  s.jobSettings.priv.paper.verticalAdjustment = -42;  // changed for this job only

  // Choosing the current row again succeeds but must not reload the paper, or the job's own
  // adjustment of -42 would be lost.
  EXPECT_TRUE(page.choosePaper(0));
  EXPECT_EQ(s.jobSettings.priv.paper.verticalAdjustment, -42);

  EXPECT_TRUE(page.choosePaper(2));
  EXPECT_EQ(std::memcmp(&s.jobSettings.priv.paper, &s.papers[2], sizeof(PaperRecord)), 0);
  EXPECT_EQ(s.selectedPaperIndex, 2);
  page.choosePaper(0);
  // Returning to row 0 copies the table's record afresh: the -42 was dropped when row 2 replaced
  // the copy.
  EXPECT_EQ(s.jobSettings.priv.paper.verticalAdjustment, 0);

  // Row 13 is one past the last of the 13 papers. A refused row leaves the selected index at 0.
  EXPECT_FALSE(page.choosePaper(13));
  EXPECT_FALSE(page.choosePaper(-1));
  EXPECT_EQ(s.selectedPaperIndex, 0);
}

TEST_P(PrintSettingsPageTest, PictureFollowsOrientationAndTurn) {
  PrintSettingsPage page(state());
  page.fill();
  // Indexed by landscape, then by turned: portrait gives 325, or 327 when turned, and landscape
  // 326 or 328.
  const int expected[2][2] = {{325, 327}, {326, 328}};
  for (bool landscape : {false, true}) {
    for (bool turned : {false, true}) {
      page.setLandscape(landscape);
      page.setRotate180(turned);
      EXPECT_EQ(page.pictureId(), expected[landscape][turned]);
    }
  }
}

// No fill() is needed: contents() describes the paper copy in the job settings, here with -5
// tenths of a millimetre.
TEST_P(PrintSettingsPageTest, ContentsDescribeTheJobsPaperCopyForTheModel) {
  SheetState& s = state();
  s.jobSettings.priv.paper.horizontalAdjustment = -5;
  PrintSettingsPage page(s);
  const std::u16string left = page.contents().left;
  // With one head the overall adjustment ends the column. With two heads the last line is head 2,
  // still 0 mm, so the -0.5 mm has to be searched for further up.
  const std::u16string tail = oneHead() ? u"\r\n\t  位置微調横\t-0.5 mm" : u"\r\n\t  ヘッド２横\t0 mm";
  // Guards the subtraction below: with a shorter text the unsigned difference would wrap and
  // substr would throw.
  ASSERT_GE(left.size(), tail.size());
  EXPECT_EQ(left.substr(left.size() - tail.size()), tail);
  EXPECT_NE(left.find(u"-0.5 mm"), std::u16string::npos);
}

// The tool is recognised by window class and title together. The state is looked up at each call,
// so the same page object answers differently while the tool's window exists and returns to the
// model's form once the block has ended.
TEST_P(PrintSettingsPageTest, PaperInformationOpensTheModelsFormUnlessTheToolRuns) {
  PrintSettingsPage page(state());
  const auto form = oneHead() ? PrintSettingsPage::PaperInfoForm::OneHead : PrintSettingsPage::PaperInfoForm::TwoHead;
  EXPECT_EQ(page.paperInfoForm(), form);
  {
    // Same title under another class, or the class under another title, is not the tool.
    auto other = qv::windows::Window::Create(u"Other", u"用紙設定ツール");
    auto renamed = qv::windows::Window::Create(u"QV620PAPApp", u"用紙設定");
    EXPECT_EQ(page.paperInfoForm(), form);
    auto tool = qv::windows::Window::Create(u"QV620PAPApp", u"用紙設定ツール");
    ASSERT_TRUE(tool);
    EXPECT_EQ(page.paperInfoForm(), PrintSettingsPage::PaperInfoForm::ToolRunning);
  }
  EXPECT_EQ(page.paperInfoForm(), form);
  const DialogMessage message = PrintSettingsPage::ToolRunningMessage();
  EXPECT_EQ(message.caption, u"用紙情報変更");
  EXPECT_EQ(message.text, u"用紙設定ツールが起動しています。\r\n用紙設定ツールを終了してください。");
}

INSTANTIATE_TEST_SUITE_P(Models, PrintSettingsPageTest, ::testing::Values(kTwoHeadPrinter, kOneHeadPrinter),
                         testing::ModelName);

TEST(PrintSettingsPageTitle, ThePrintersOwnDefaultsHideThePaperInformationButton) {
  struct Case {
    std::u16string_view title;
    bool shown;
  };
  // The button is hidden when the title ends in one of the default-settings phrases and is longer
  // than that phrase's limit in bytes. Full-width characters count two bytes and ASCII one: XY
  // before the four characters makes 10, more than 9, and X before the five makes 11, more than
  // 10. A phrase followed by more text does not count.
  const Case cases[] = {
      {u"ZAM QV-620 のプロパティ", true},
      {u"ZAM QV-620 印刷設定", false},
      {u"印刷設定", true},   // 8 bytes: not longer than 9
      {u"X印刷設定", true},  // 9 bytes: still not longer than 9
      {u"XY印刷設定", false},
      {u"ZAM QV-610 標準の設定", false},
      {u"標準の設定", true},  // 10 bytes: not longer than 10
      {u"X標準の設定", false},
      {u"プリンタの既定", false},
      {u"の既定", true},  // 6 bytes
      {u"X の既定値", true},
      {u"", true},
  };
  for (const Case& c : cases) EXPECT_EQ(PrintSettingsPage::PaperInfoButtonShown(c.title), c.shown) << c.shown;
}

}  // namespace
}  // namespace qv::ui
