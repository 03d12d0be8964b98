// The PPD of a queue: paper records carried as attributes (and refused when damaged), the
// page sizes, the job options and their defaults; checked with cupstestppd where it exists.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "common/paper_record.h"
#include "cups/ppd_options.h"
#include "cups/ppd_papers.h"
#include "cups/ppd_writer.h"
#include "platform/testing/temp_store.h"

namespace qv::cups {
namespace {

// Checks the PPD text in both directions: what the writers produce, and what the readers accept
// back. Paper records go through PaperAttributeLines and ReadPaperAttributes and must return byte
// for byte, job options go through ApplyChoice into a JobSettings, and WritePpd is checked for the
// lines that join the two. The fixture's source_ holds the papers and defaults that the writer
// tests share.
std::vector<PaperRecord> BuiltIns() {
  std::vector<PaperRecord> papers;
  for (int i = 0; i < kBuiltInPaperCount; ++i) papers.push_back(BuiltInPaper(i));
  return papers;
}

// Compares the whole record, any padding included, so a field lost on the way is noticed without
// listing the fields here.
bool SameBytes(const PaperRecord& a, const PaperRecord& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(PpdPapers, RecordsTravelAsHexAndComeBackWhole) {
  PaperRecord paper = BuiltInPaper(0);
  // A negative value in the last field shows that the sign survives and that the record is written
  // to its very end.
  paper.head2SupplyVoltage = -3;
  const std::string lines = PaperAttributeLines({paper, BuiltInPaper(1)});
  // Record size 160 (A0 00 00 00), then the name's first unit "名" (U+540D: 0D 54).
  EXPECT_EQ(lines.substr(0, 30), "*QV620Paper 257: \"A00000000D54");
  // The last field, −3 as four little-endian bytes, ends the first record.
  EXPECT_NE(lines.find("FDFFFFFF\"\n*QV620Paper 258: \""), std::string::npos);
  EXPECT_NE(lines.find("\n*QV620Paper 258: \""), std::string::npos);
  std::string error;
  // The line put in front is not a paper attribute; the reader has to pass over it and still take
  // 257 as the first paper.
  const auto back = ReadPaperAttributes("*PPD-Adobe: \"4.3\"\n" + lines, error);
  ASSERT_TRUE(back) << error;
  ASSERT_EQ(back->size(), 2u);
  EXPECT_TRUE(SameBytes((*back)[0], paper));
  EXPECT_TRUE(SameBytes((*back)[1], BuiltInPaper(1)));
}

TEST(PpdPapers, DamagedAttributesAreRefused) {
  const std::string good = PaperAttributeLines({BuiltInPaper(0)});
  std::string hex;
  // The prefix up to and including the opening quote is 18 characters long. The 323 that follow
  // are 320 hex digits, two for each of the record's 160 bytes, and 3 line breaks, which the loop
  // drops.
  for (char c : good.substr(18, 323)) {
    if (c != '\n') hex += c;
  }
  ASSERT_EQ(hex.size(), 320u);
  struct Case {
    const char* what;
    std::string ppd;
  };
  // Each case breaks one rule. 318 digits make 159 bytes and 322 make 161; XY replaces two digits,
  // so the length stays right; A1 makes the size field say 161 while 160 bytes follow. Numbers
  // must start at 257 and run without a gap, so 257 then 259 is refused, as is 258 alone.
  const Case cases[] = {
      {"no papers", "*PPD-Adobe: \"4.3\"\n"},
      {"short", "*QV620Paper 257: \"" + hex.substr(0, 318) + "\"\n"},
      {"long", "*QV620Paper 257: \"" + hex + "00\"\n"},
      {"not hex", "*QV620Paper 257: \"" + hex.substr(0, 100) + "XY" + hex.substr(102) + "\"\n"},
      {"wrong size", "*QV620Paper 257: \"A1" + hex.substr(2) + "\"\n"},
      {"gap", good + "*QV620Paper 259: \"" + hex + "\"\n"},
      {"not the first", "*QV620Paper 258: \"" + hex + "\"\n"},
      {"no closing quote", "*QV620Paper 257: \"" + hex + "\n"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ReadPaperAttributes(c.ppd, error)) << c.what;
    // A refusal must also give a reason, since the caller has nothing else to report.
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(PpdOptions, ChoicesByKeywordOrNumber) {
  const std::vector<PpdOption> options = JobOptions(PrinterModel::TwoHead);
  // Returns a reference into options, which must outlive it. An unknown keyword throws, so a
  // renamed option fails the test instead of reading past the list.
  const auto find = [&](const char* keyword) -> const PpdOption& {
    for (const PpdOption& option : options)
      if (std::string(option.keyword) == keyword) return option;
    throw std::runtime_error(keyword);
  };
  JobSettings settings{};
  // One choice sets several fields: draw type 2 also switches head 1 on and head 2 off.
  EXPECT_TRUE(ApplyChoice(find("QVDrawType"), "2", settings));
  EXPECT_EQ(settings.priv.drawType, 2);
  EXPECT_EQ(settings.priv.head1Use, 1);
  EXPECT_EQ(settings.priv.head2Use, 0);
  EXPECT_TRUE(ApplyChoice(find("QVHead1Colour"), "Blue", settings));
  // Colours hold red in the lowest byte, so blue is 0xFF0000 and yellow, red plus green, is
  // 0x00FFFF.
  EXPECT_EQ(settings.priv.head1Colour, 0xFF0000u);
  EXPECT_TRUE(ApplyChoice(find("QVHead1Colour"), "0x123456", settings));
  EXPECT_EQ(settings.priv.head1Colour, 0x123456u);
  // None clears the use flag, and naming a colour afterwards sets it again together with the
  // colour.
  EXPECT_TRUE(ApplyChoice(find("QVHead12Colour"), "None", settings));
  EXPECT_EQ(settings.priv.head12Use, 0);
  EXPECT_TRUE(ApplyChoice(find("QVHead12Colour"), "Yellow", settings));
  EXPECT_EQ(settings.priv.head12Use, 1);
  EXPECT_EQ(settings.priv.head12Colour, 0x00FFFFu);
  EXPECT_TRUE(ApplyChoice(find("QVBrightness"), "500", settings));  // kept for the merge to clamp
  EXPECT_EQ(settings.priv.brightness, 500);
  EXPECT_TRUE(ApplyChoice(find("QVQuality"), "HighSpeed", settings));
  EXPECT_EQ(settings.priv.quality, 0);
  // In turn: empty, an unknown keyword, a number with trailing text, and a hex prefix without
  // digits.
  for (const char* junk : {"", "fast", "12x", "0x"}) EXPECT_FALSE(ApplyChoice(find("QVQuality"), junk, settings)) << junk;

  // The one-head model offers its two draw types and one head colour only.
  const std::vector<PpdOption> oneHead = JobOptions(PrinterModel::OneHead);
  EXPECT_EQ(oneHead.front().choices.size(), 2u);
  for (const PpdOption& option : oneHead) {
    EXPECT_STRNE(option.keyword, "QVHead1Colour");
    EXPECT_STRNE(option.keyword, "QVHead12Colour");
  }
}

class PpdWriterTest : public ::testing::Test {
 protected:
  PpdSource source_;
  // The values are picked to be recognisable in the output: 258 is the second paper, and 14 lies
  // between two brightness steps, so it must come out as 10.
  void SetUp() override {
    source_.papers = BuiltIns();
    source_.defaults.pub.dmPaperSize = 258;
    source_.defaults.priv.drawType = 6;
    source_.defaults.priv.brightness = 14;
    source_.defaults.priv.head1Colour = 0x0000FF;
    source_.defaults.priv.ribbonSave = 1;
  }
};

TEST_F(PpdWriterTest, PapersAndOptionsWithTheirDefaults) {
  const std::string ppd = WritePpd(source_);
  // The sizes are in points, millimetres × 72 / 25.4: 55 mm gives 155.91 and 91 mm gives 257.95.
  for (const char* line : {
           "*cupsFilter2: \"application/vnd.cups-raster application/vnd.qv620 0 rastertoqv620\"\n",
           "*cupsManualCopies: False\n",
           "*QV620Model: \"1\"\n",
           "*DefaultPageSize: 258\n",
           "*PageSize 257/Paper 257 (55 x 91 mm): \"<</PageSize[155.91 257.95]/ImagingBBox null>>setpagedevice\"\n",
           "*PaperDimension 257/Paper 257 (55 x 91 mm): \"155.91 257.95\"\n",
           "*ja.PageSize 257/名刺４号(55 x 91): \"\"\n",
           "*DefaultQVDrawType: 6\n",
           "*DefaultQVBrightness: 10\n",  // the nearest step
           "*DefaultQVHead1Colour: Red\n",
           "*DefaultQVRibbonSave: 1\n",
           "*DefaultQVHead12Colour: None\n",
           "*ja.Translation QVDrawType/描画方式: \"\"\n",
           "*ja.QVDrawType 5/指定色 + 指定色 (ﾍｯﾄﾞ反転): \"\"\n",
           "*QV620Paper 269: \"",
       }) {
    EXPECT_NE(ppd.find(line), std::string::npos) << line;
  }
  // Thirteen built-in papers take the numbers 257 to 269, so 270 must not appear. The reader then
  // has to find the same thirteen in the complete PPD, among all its other lines.
  EXPECT_EQ(ppd.find("*QV620Paper 270"), std::string::npos);
  std::string error;
  const auto papers = ReadPaperAttributes(ppd, error);
  ASSERT_TRUE(papers) << error;
  EXPECT_EQ(papers->size(), 13u);
}

TEST_F(PpdWriterTest, CupsTestPpdAcceptsBothModels) {
  // The tool belongs to CUPS and may be absent, in which case the test is skipped, not failed.
  if (!std::filesystem::exists("/usr/bin/cupstestppd")) GTEST_SKIP() << "cupstestppd is not installed";
  qv::testing::TempDir dir;
  for (PrinterModel model : {PrinterModel::TwoHead, PrinterModel::OneHead}) {
    source_.model = model;
    const auto path = dir.path() / "queue.ppd";
    // The temporary stream is closed at the end of this statement, so cupstestppd reads a complete
    // file; truncating lets the second model reuse the path.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << WritePpd(source_);
    // The -W options turn errors about filters and sizes into warnings: the filter need not be
    // installed where the test runs, and the papers are named by number.
    const std::string command = "/usr/bin/cupstestppd -W filters -W sizes '" + path.string() + "' > '" +
                                (dir.path() / "log").string() + "' 2>&1";
    // Zero means that the shell ran the tool and the tool accepted the PPD; otherwise its captured
    // output is shown.
    const int status = std::system(command.c_str());
    std::ifstream log(dir.path() / "log");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_EQ(status, 0) << text;
  }
}

}  // namespace
}  // namespace qv::cups
