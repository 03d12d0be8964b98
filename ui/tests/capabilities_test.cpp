// Capability answers: the shipped printer through the exported entry point, and description
// variants (bins, duplex, resolutions) through the answer function.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "common/description.h"
#include "common/job_settings.h"
#include "common/paper_table.h"
#include "ui/description_cache.h"
#include "ui/device_capabilities.h"
#include "ui/entry_points.h"
#include "ui/tests/ui_test_support.h"

namespace qv::ui {
namespace {

using testing::kTwoHeadPrinter;
using testing::PrinterHandle;
using testing::WriteDescription;

// Checks the answers to device capability queries in two ways. The first fixture asks the exported
// entry point about the shipped two-head printer, with a temporary store behind it. The second
// parses small description texts and asks the answer function directly, which reaches slots,
// duplex and resolutions the shipped description does not have. Buffers are often prefilled with a
// marker, so that units left unwritten show up as well as wrong ones.
constexpr DWORD kError = 0xFFFFFFFF;

class CapabilitiesTest : public ::testing::Test {
 protected:
  // Without an output buffer, list capabilities answer with their count alone, which is how the
  // scalar test uses it.
  DWORD Ask(WORD capability, void* output = nullptr, DEVMODEW* settings = nullptr) {
    return DrvDeviceCapabilities(printer_.get(), const_cast<LPWSTR>(kTwoHeadPrinter), capability,
                                 output, settings);
  }
  // Declared before the printer handle, so the store exists when the printer is opened and is
  // still there when the handle is closed.
  qv::testing::TempStore store_;
  PrinterHandle printer_{kTwoHeadPrinter};
};

TEST_F(CapabilitiesTest, ScalarAnswersOfTheShippedPrinter) {
  ASSERT_NE(printer_.get(), nullptr);
  // The list capabilities answer here with the number of entries, such as 13 papers. The two
  // extents have no count to give and fail without a buffer, as do capability numbers that are not
  // supported.
  struct Case {
    WORD capability;
    DWORD expected;
  };
  // The two-head description prints colour and has neither duplex nor collate.
  const Case cases[] = {
      {DC_FIELDS, 0x70F | DM_COLOR},
      {DC_PAPERS, 13},
      {DC_PAPERSIZE, 13},
      {DC_MINEXTENT, kError},  // no buffer
      {DC_MAXEXTENT, kError},
      {DC_BINS, 1},
      {DC_DUPLEX, 0},
      {DC_SIZE, 220},
      {DC_EXTRA, 356},
      {DC_VERSION, 0x401},
      {DC_DRIVER, 0x203},
      {DC_BINNAMES, 1},
      {DC_ENUMRESOLUTIONS, 1},
      {DC_FILEDEPENDENCIES, 0},
      {DC_TRUETYPE, 0},
      {DC_PAPERNAMES, 13},
      {DC_ORIENTATION, 90},
      {DC_COPIES, 9999},
      {0, kError},
      {19, kError},
      {0xFFFF, kError},
  };
  for (const Case& c : cases) EXPECT_EQ(Ask(c.capability), c.expected) << "capability " << c.capability;
}

TEST_F(CapabilitiesTest, PaperListsOfTheBuiltInTable) {
  std::vector<WORD> numbers(13);
  ASSERT_EQ(Ask(DC_PAPERS, numbers.data()), 13u);
  // Paper numbers run on from 257 in table order, so the thirteenth paper is 269.
  for (WORD i = 0; i < 13; ++i) EXPECT_EQ(numbers[i], 257 + i);

  std::vector<POINTL> sizes(13);
  ASSERT_EQ(Ask(DC_PAPERSIZE, sizes.data()), 13u);
  // Sizes are in tenths of a millimetre, width first: the first paper, 55 x 91 mm, is 550 by 910.
  const POINTL expected[] = {{550, 910}, {490, 850}, {510, 890}, {1000, 1480}, {1030, 1540}, {1090, 1600}, {1140, 1620}, {1200, 1760}, {1200, 2350}, {900, 2050}, {500, 1500}, {580, 1600}, {620, 1200}};
  for (int i = 0; i < 13; ++i) {
    EXPECT_EQ(sizes[i].x, expected[i].x) << i;
    EXPECT_EQ(sizes[i].y, expected[i].y) << i;
  }
}

TEST_F(CapabilitiesTest, PaperNamesFillThirtyTwoUnitsOfEachSlot) {
  // Each name slot is 64 units wide, so 13 papers need 13 * 64 = 832 units.
  std::vector<WCHAR> names(13 * 64, u'\xAAAA');
  ASSERT_EQ(Ask(DC_PAPERNAMES, names.data()), 13u);
  // First slot: the name, zero-filled to 32 units; units 32 … 63 are not written.
  std::u16string first = u"名刺４号(55 x 91)";
  std::vector<WCHAR> expected(64, u'\xAAAA');
  std::fill(expected.begin(), expected.begin() + 32, u'\0');
  std::copy(first.begin(), first.end(), expected.begin());
  EXPECT_EQ(std::vector<WCHAR>(names.begin(), names.begin() + 64), expected);
  // The last slot starts at unit 12 * 64 = 768. Building the string from a pointer stops at the
  // first zero, which the zero fill supplies.
  EXPECT_EQ(std::u16string(names.data() + 12 * 64), u"席札Ｍ(62 x 120)");
}

TEST_F(CapabilitiesTest, ExtentsAndFixedLists) {
  POINTL point{};
  EXPECT_EQ(Ask(DC_MINEXTENT, &point), 1u);
  EXPECT_EQ(point.x, 450);
  EXPECT_EQ(point.y, 550);
  EXPECT_EQ(Ask(DC_MAXEXTENT, &point), 1u);
  EXPECT_EQ(point.x, 1200);
  EXPECT_EQ(point.y, 3000);

  WORD bin = 0;
  EXPECT_EQ(Ask(DC_BINS, &bin), 1u);
  EXPECT_EQ(bin, 256);

  // The shipped slot's display text is CP932 for "自動給紙".
  std::vector<WCHAR> binName(24, u'\xAAAA');
  EXPECT_EQ(Ask(DC_BINNAMES, binName.data()), 1u);
  std::vector<WCHAR> expectedName(24, u'\0');
  std::u16string text = u"自動給紙";
  std::copy(text.begin(), text.end(), expectedName.begin());
  // All 24 units are compared: unlike a paper name, a bin name has its whole slot zero-filled.
  EXPECT_EQ(binName, expectedName);

  LONG resolution[2] = {};
  EXPECT_EQ(Ask(DC_ENUMRESOLUTIONS, resolution), 1u);
  EXPECT_EQ(resolution[0], 600);
  EXPECT_EQ(resolution[1], 600);

  WCHAR dependencies[2] = {u'x', u'y'};
  EXPECT_EQ(Ask(DC_FILEDEPENDENCIES, dependencies), 0u);
  // An empty list is still terminated: one zero unit is written although the count is 0, and the
  // unit after it is left alone.
  EXPECT_EQ(dependencies[0], u'\0');
  EXPECT_EQ(dependencies[1], u'y');
}

TEST_F(CapabilitiesTest, InputSettingsAreMergedAsPrinterDefaults) {
  // A stored table of two papers answers with two papers.
  PaperTable table(std::vector<PaperRecord>{BuiltInPaper(3), BuiltInPaper(0)});
  ASSERT_TRUE(WritePaperTable(printer_.get(), table));
  EXPECT_EQ(Ask(DC_PAPERS), 2u);
  POINTL sizes[2] = {};
  EXPECT_EQ(Ask(DC_PAPERSIZE, sizes), 2u);
  EXPECT_EQ(sizes[0].x, 1000);
  EXPECT_EQ(sizes[1].y, 910);

  // Settings too small to be merged make the query fail.
  DEVMODEW broken{};
  EXPECT_EQ(Ask(DC_FIELDS, nullptr, &broken), kError);
}

TEST_F(CapabilitiesTest, UnterminatedStoredNameIsCutToThirtyOneUnits) {
  PaperRecord paper = BuiltInPaper(0);
  std::fill(std::begin(paper.name), std::end(paper.name), u'Ａ');  // no terminator at all
  ASSERT_TRUE(WritePaperTable(printer_.get(), PaperTable(std::vector<PaperRecord>{paper})));
  std::vector<WCHAR> names(64, u'\xAAAA');
  ASSERT_EQ(Ask(DC_PAPERNAMES, names.data()), 1u);
  std::vector<WCHAR> expected(64, u'\xAAAA');
  // The name fills its field completely, so 31 units are kept and the 32nd becomes the terminator;
  // the second half of the slot keeps its marker.
  std::fill(expected.begin(), expected.begin() + 31, u'Ａ');
  expected[31] = u'\0';
  EXPECT_EQ(names, expected);
}

TEST_F(CapabilitiesTest, UnknownPrinterFails) {
  EXPECT_EQ(DrvDeviceCapabilities(nullptr, nullptr, DC_PAPERS, nullptr, nullptr), kError);
}

// Parses a description written for one query, builds default job settings from it and passes both
// to the answer function. The printer handle is still that of the two-head printer; only the
// description varies.
class DescriptionVariantTest : public ::testing::Test {
 protected:
  DWORD Ask(const std::string& text, WORD capability, void* output) {
    auto path = WriteDescription(dir_.path(), "VARIANT.PPD", text);
    auto description = ParseDescription(path);
    EXPECT_NE(description, nullptr);
    // A function that returns a value cannot use ASSERT, so a failed parse is recorded above and
    // ended here before the description is dereferenced.
    if (!description) return kError;
    JobSettings settings{};
    EXPECT_TRUE(DefaultJobSettings(settings, nullptr, *description));
    return AnswerCapability(printer_.get(), *description, settings, capability, output);
  }
  qv::testing::TempStore store_;
  qv::testing::TempDir dir_;
  PrinterHandle printer_{kTwoHeadPrinter};
};

TEST_F(DescriptionVariantTest, BinsNamesAndDuplex) {
  // Three slots cover the three name sources: a display text in hex, a keyword standing in for a
  // missing one, and a keyword too long for its slot.
  const std::string text =
      "*InputSlot Upper/<8FE3>: \"u\"\n"
      "*InputSlot Lower: \"l\"\n"
      "*InputSlot AVeryLongSlotKeywordOfThirtyUnits: \"v\"\n"
      "*Duplex None: \"n\"\n";
  WORD bins[3] = {};
  EXPECT_EQ(Ask(text, DC_BINS, bins), 3u);
  EXPECT_EQ(bins[0], 256);
  EXPECT_EQ(bins[2], 258);
  std::vector<WCHAR> names(3 * 24, u'\xAAAA');
  EXPECT_EQ(Ask(text, DC_BINNAMES, names.data()), 3u);
  EXPECT_EQ(std::u16string(names.data()), u"上");                            // display text
  EXPECT_EQ(std::u16string(names.data() + 24), u"Lower");                    // keyword without one
  // A slot holds 24 units, so a long keyword is cut to 23 and followed by a terminator.
  EXPECT_EQ(std::u16string(names.data() + 48), u"AVeryLongSlotKeywordOfT");  // 23 units
  EXPECT_EQ(Ask(text, DC_DUPLEX, nullptr), 1u);
}

TEST_F(DescriptionVariantTest, ResolutionPairs) {
  struct Case {
    std::string text;
    std::vector<LONG> pairs;
  };
  // With no resolution given the answer is 300. An option without a number, such as draft, is left
  // out of the list, and when no option has a number the default resolution, here 400, is the one
  // answer.
  const Case cases[] = {
      {"*LanguageLevel: \"1\"\n", {300, 300}},
      {"*Resolution 300dpi: \"a\"\n*Resolution draft: \"b\"\n*Resolution 600dpi: \"c\"\n",
       {300, 300, 600, 600}},
      {"*DefaultResolution: 400dpi\n*Resolution fine: \"a\"\n", {400, 400}},
  };
  for (const Case& c : cases) {
    std::vector<LONG> pairs(8, -7);
    DWORD count = Ask(c.text, DC_ENUMRESOLUTIONS, pairs.data());
    // The count is in pairs, so two pairs fill four values. ASSERT ends the test on a wrong count
    // before it is used to index the buffer.
    ASSERT_EQ(count * 2, c.pairs.size()) << c.text;
    EXPECT_EQ(std::vector<LONG>(pairs.begin(), pairs.begin() + count * 2), c.pairs) << c.text;
    // The value right after the last pair must still be the marker, which shows that nothing was
    // written past the count.
    EXPECT_EQ(pairs[count * 2], -7);
  }
}

}  // namespace
}  // namespace qv::ui
