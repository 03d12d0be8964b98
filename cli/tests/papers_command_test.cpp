// qv620 papers: the built-in papers of a fresh printer and a stored paper table.
#include <gtest/gtest.h>

#include "cli/tests/cli_runner.h"
#include "platform/testing/temp_store.h"

namespace qv::cli {
namespace {

using testing::RunCli;

// Checks the papers command in its tab-separated and its JSON form. Tests either list a printer as
// it comes or first store a raw paper table in the printer's LabelData value through the data
// command and then list it. A well-formed table replaces the built-in papers of that printer
// alone, and a malformed one leaves them in force. The tables are hex strings laid out as a
// four-byte count followed by 160-byte records, all little-endian.
class PapersCommandTest : public ::testing::Test {
 protected:
  // No test names this member; it works by being built before the test body runs. GoogleTest
  // creates a new fixture for each test, and the tests rely on that to start with printers that
  // hold no stored table.
  qv::testing::TempStore store_;
};

TEST_F(PapersCommandTest, FreshPrinterListsTheThirteenBuiltInPapers) {
  const auto result = RunCli({"papers", "ZAM QV-620"});
  ASSERT_EQ(result.status, 0) << result.err;
  // Each line holds index, paper number, name and size, parted by tabs. The number is 257 plus the
  // index, so the thirteenth paper is 257 + 12 = 269. Sizes are in millimetres here, while the
  // JSON form gives micrometres.
  EXPECT_EQ(result.out,
            "0\t257\t名刺４号(55 x 91)\t55 x 91 mm\n"
            "1\t258\t名刺３号(49 x 85)\t49 x 85 mm\n"
            "2\t259\t名刺欧米(51 x 89)\t51 x 89 mm\n"
            "3\t260\tはがき(100 x 148)\t100 x 148 mm\n"
            "4\t261\tカード２号(103 x 154)\t103 x 154 mm\n"
            "5\t262\tカード３号(109 x 160)\t109 x 160 mm\n"
            "6\t263\t封筒洋形２号(114 x 162)\t114 x 162 mm\n"
            "7\t264\t封筒洋形３号(120 x 176)\t120 x 176 mm\n"
            "8\t265\t封筒長形３号(120 x 235)\t120 x 235 mm\n"
            "9\t266\t封筒長形４号(90 x 205)\t90 x 205 mm\n"
            "10\t267\t席札一般(50 x 150)\t50 x 150 mm\n"
            "11\t268\t席札Ｌ(58 x 160)\t58 x 160 mm\n"
            "12\t269\t席札Ｍ(62 x 120)\t62 x 120 mm\n");
}

TEST_F(PapersCommandTest, JsonHasEveryFieldOfEveryPaper) {
  const auto result = RunCli({"papers", "ZAM QV-610", "--json"});
  ASSERT_EQ(result.status, 0) << result.err;
  // The first paper is spelled out in full to fix the order of the keys, and the text runs on into
  // the second object to cover the separator between them.
  const std::string first =
      "[\n"
      "  {\n"
      "    \"index\": 0,\n"
      "    \"number\": 257,\n"
      "    \"record_size\": 160,\n"
      "    \"name\": \"名刺４号(55 x 91)\",\n"
      "    \"width\": 55000,\n"
      "    \"length\": 91000,\n"
      "    \"top_margin\": 0,\n"
      "    \"bottom_margin\": 0,\n"
      "    \"left_margin\": 0,\n"
      "    \"right_margin\": 0,\n"
      "    \"paper_type\": 0,\n"
      "    \"vertical_adjustment\": 0,\n"
      "    \"horizontal_adjustment\": 0,\n"
      "    \"head1_vertical_adjustment\": 0,\n"
      "    \"head1_horizontal_adjustment\": 0,\n"
      "    \"head2_vertical_adjustment\": 0,\n"
      "    \"head2_horizontal_adjustment\": 0,\n"
      "    \"head1_density\": 0,\n"
      "    \"head2_density\": 0,\n"
      "    \"option_bits\": 1,\n"
      "    \"white_text\": 1,\n"
      "    \"head1_ribbon_type\": 1,\n"
      "    \"head1_takeup_voltage\": 0,\n"
      "    \"head1_supply_voltage\": 0,\n"
      "    \"head2_ribbon_type\": 1,\n"
      "    \"head2_takeup_voltage\": 0,\n"
      "    \"head2_supply_voltage\": 0\n"
      "  },\n"
      "  {\n"
      "    \"index\": 1,\n";
  EXPECT_EQ(result.out.substr(0, first.size()), first);
  // The sixth paper has side margins; the last one closes the array.
  EXPECT_NE(result.out.find("\"name\": \"カード３号(109 x 160)\",\n    \"width\": 109000,\n    \"length\": 160000,\n"
                            "    \"top_margin\": 0,\n    \"bottom_margin\": 0,\n    \"left_margin\": 3,\n"
                            "    \"right_margin\": 2,\n    \"paper_type\": 2,\n"),
            std::string::npos);
  EXPECT_NE(result.out.find("    \"index\": 12,\n    \"number\": 269,\n"), std::string::npos);
  // Index 12 present and index 13 absent together pin the count at thirteen.
  EXPECT_EQ(result.out.find("\"index\": 13,"), std::string::npos);
  // The tail is exactly seven characters, so no comma or other text can follow the last object
  // unnoticed.
  EXPECT_EQ(result.out.substr(result.out.size() - 7), "\n  }\n]\n");
}

TEST_F(PapersCommandTest, StoredTableIsShownAsStored) {
  // One paper "Test": 45 x 60 mm, margins 1/2/3/4, type 4, vertical −5, horizontal 7, Head 2
  // vertical −1, Head 2 density 3, option bits 0x11, Head 2 ribbon 5, take-up −50, supply 50.
  const std::string labelData =
      "01000000"
      "a0000000"
      "5400650073007400000000000000000000000000000000000000000000000000"
      "0000000000000000000000000000000000000000000000000000000000000000"
      "c8af0000"
      "60ea0000"
      "01000000"
      "02000000"
      "03000000"
      "04000000"
      "04000000"
      "fbffffff"
      "07000000"
      "00000000"
      "00000000"
      "ffffffff"
      "00000000"
      "00000000"
      "03000000"
      "11000000"
      "00000000"
      "00000000"
      "00000000"
      "00000000"
      "05000000"
      "ceffffff"
      "32000000";
  // Two hex digits per byte make 328 for the count and one record. A digit too many or too few in
  // the padding would shift the later fields, so the length is checked before the table is stored.
  ASSERT_EQ(labelData.size(), 2u * (4 + 160));
  ASSERT_EQ(RunCli({"data", "set", "ZAM QV-620", "LabelData", "--binary", labelData}).status, 0);

  // The record holds no paper number; 257 comes from the paper's place in the table.
  EXPECT_EQ(RunCli({"papers", "ZAM QV-620"}).out, "0\t257\tTest\t45 x 60 mm\n");
  // Almost every field has a value other than the built-in paper's, and the whole output is
  // compared, so two swapped fields with different values show up. Option bits 0x11 print as 17.
  EXPECT_EQ(RunCli({"papers", "ZAM QV-620", "--json"}).out,
            "[\n"
            "  {\n"
            "    \"index\": 0,\n"
            "    \"number\": 257,\n"
            "    \"record_size\": 160,\n"
            "    \"name\": \"Test\",\n"
            "    \"width\": 45000,\n"
            "    \"length\": 60000,\n"
            "    \"top_margin\": 1,\n"
            "    \"bottom_margin\": 2,\n"
            "    \"left_margin\": 3,\n"
            "    \"right_margin\": 4,\n"
            "    \"paper_type\": 4,\n"
            "    \"vertical_adjustment\": -5,\n"
            "    \"horizontal_adjustment\": 7,\n"
            "    \"head1_vertical_adjustment\": 0,\n"
            "    \"head1_horizontal_adjustment\": 0,\n"
            "    \"head2_vertical_adjustment\": -1,\n"
            "    \"head2_horizontal_adjustment\": 0,\n"
            "    \"head1_density\": 0,\n"
            "    \"head2_density\": 3,\n"
            "    \"option_bits\": 17,\n"
            "    \"white_text\": 0,\n"
            "    \"head1_ribbon_type\": 0,\n"
            "    \"head1_takeup_voltage\": 0,\n"
            "    \"head1_supply_voltage\": 0,\n"
            "    \"head2_ribbon_type\": 5,\n"
            "    \"head2_takeup_voltage\": -50,\n"
            "    \"head2_supply_voltage\": 50\n"
            "  }\n"
            "]\n");
  // The other printer keeps its built-in papers.
  EXPECT_EQ(RunCli({"papers", "ZAM QV-610"}).out.substr(0, 2), "0\t");
  // The last built-in line is still there, so the table stored for one printer did not shorten the
  // list of the other.
  EXPECT_NE(RunCli({"papers", "ZAM QV-610"}).out.find("12\t269\t"), std::string::npos);
}

TEST_F(PapersCommandTest, ControlCharactersInAStoredNameKeepToTheirLineAndField) {
  // One 45 x 60 mm paper named "a<LF>b<TAB>c<ESC>\", as a table written elsewhere may hold it.
  const std::string labelData = "01000000"
                                "a0000000"
                                "61000a00620009006300" "1b005c00" + std::string(2 * (64 - 14), '0') +
                                "c8af0000"
                                "60ea0000" + std::string(2 * (160 - 76), '0');
  ASSERT_EQ(labelData.size(), 2u * (4 + 160));
  ASSERT_EQ(RunCli({"data", "set", "ZAM QV-620", "LabelData", "--binary", labelData}).status, 0);
  // The line feed, tab and escape character come out as visible escapes, so the line still splits
  // into four fields. The backslash in the name is printed once, not doubled; the real tab after
  // it is the field separator.
  EXPECT_EQ(RunCli({"papers", "ZAM QV-620"}).out, "0\t257\ta\\nb\\tc\\x1b\\\t45 x 60 mm\n");
}

TEST_F(PapersCommandTest, MalformedTableFallsBackToTheBuiltInPapers) {
  // First record size 112 instead of 160: the drivers treat the table as absent.
  ASSERT_EQ(RunCli({"data", "set", "ZAM QV-620", "LabelData", "--binary", "0100000070000000"}).status, 0);
  // Falling back is no error: the status stays 0 and the list is the same as for a printer without
  // a table.
  const auto result = RunCli({"papers", "ZAM QV-620"});
  EXPECT_EQ(result.status, 0);
  // Compares only the first line; the search for index 12 below covers the far end of the list.
  EXPECT_EQ(result.out.substr(0, result.out.find('\n')), "0\t257\t名刺４号(55 x 91)\t55 x 91 mm");
  EXPECT_NE(result.out.find("\n12\t269\t"), std::string::npos);
}

TEST_F(PapersCommandTest, UnknownPrinterIsNamed) {
  const auto result = RunCli({"papers", "Nobody", "--json"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "qv620: printer \"Nobody\" not found\n");
  // Even with --json nothing reaches standard output, so a reader never gets half an array.
  EXPECT_EQ(result.out, "");
}

}  // namespace
}  // namespace qv::cli
