// qv620 settings: the default job settings of both models, with the stored settings merged.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "cli/tests/cli_runner.h"
#include "common/description.h"
#include "common/job_settings.h"
#include "platform/spooler/spooler.h"
#include "platform/testing/temp_store.h"

namespace qv::cli {
namespace {

using testing::RunCli;

// CRC-16/XMODEM (polynomial 0x1021, initial value 0, no final inversion) of a whole file.
std::uint16_t FileCrc(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // A file that cannot be opened reads as empty and would give checksum 0, so it is reported here
  // by its path.
  EXPECT_FALSE(bytes.empty()) << path;
  std::uint16_t crc = 0;
  for (char c : bytes) {
    crc ^= static_cast<std::uint16_t>(static_cast<unsigned char>(c) << 8);
    for (int bit = 0; bit < 8; ++bit) {
      // The top bit decides whether the polynomial is mixed in, and the cast drops the bit shifted
      // out. A single byte 0x01 starts as 0x0100, reaches 0x8000 after seven shifts, and the
      // eighth turns it into 0x1021.
      crc = (crc & 0x8000) ? static_cast<std::uint16_t>((crc << 1) ^ 0x1021) : static_cast<std::uint16_t>(crc << 1);
    }
  }
  return crc;
}

// Points at the description in the source tree, not at the copy belonging to the store under test.
std::filesystem::path DataFile(const char* name) { return qv::testing::SourceDirectory() / "data" / name; }

class SettingsCommandTest : public ::testing::Test {
 protected:
  // GoogleTest builds the fixture anew for each test, so defaults stored or files deleted by one
  // test do not reach the next.
  qv::testing::TempStore store_;
};

// What sets one model's defaults apart; the values both models share are checked in the test's
// loop.
struct ModelCase {
  const char* printer;
  const char* descriptionFile;
  std::vector<std::string> privateLines;  // at the private object's indentation
};

TEST_F(SettingsCommandTest, DefaultsFollowTheModel) {
  const ModelCase cases[] = {
      {"ZAM QV-620", "QV620.PPD", {"\"model\": 1,", "\"color_device\": 1,", "\"rotate180\": 1,", "\"quality\": 1,", "\"ribbon_save\": 1,", "\"draw_type\": 4,", "\"head1_use\": 1,", "\"head1_colour\": 0,", "\"head2_use\": 1,", "\"head2_colour\": 255,", "\"head12_use\": 0,", "\"head12_colour\": 0,", "\"tolerance\": 16,"}},
      {"ZAM QV-610", "QV610.PPD", {"\"model\": 2,", "\"draw_type\": 1,", "\"head1_use\": 0,", "\"head1_colour\": 0,", "\"head2_use\": 1,", "\"head2_colour\": 0,", "\"head12_use\": 0,", "\"head12_colour\": 0,"}},
  };
  for (const ModelCase& c : cases) {
    const auto result = RunCli({"settings", c.printer, "--json"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string& out = result.out;
    // The first 40 characters end just after ZAM, which pins the public object as the first and
    // the device name as its first field.
    EXPECT_EQ(out.substr(0, 40), "{\n  \"public\": {\n    \"dmDeviceName\": \"ZAM");
    EXPECT_NE(out.find("\n    \"dmDeviceName\": \"" + std::string(c.printer) + "\",\n"), std::string::npos) << out;
    // Each line is searched with its newline, its four-space indent and its end, so "dmCopies": 1,
    // cannot match a value such as 10. Length and width are in tenths of a millimetre: 910 by 550
    // is the 55 x 91 of the form name.
    for (const char* line : {"\"dmSize\": 220,", "\"dmDriverExtra\": 356,", "\"dmOrientation\": 1,",
                             "\"dmPaperSize\": 257,", "\"dmPaperLength\": 910,", "\"dmPaperWidth\": 550,",
                             "\"dmCopies\": 1,", "\"dmFormName\": \"名刺４号(55 x 91)\",", "\"dmBitsPerPel\": 24,"}) {
      EXPECT_NE(out.find(std::string("\n    ") + line + "\n"), std::string::npos) << c.printer << ": " << line;
    }
    EXPECT_NE(out.find("\n  \"private\": {\n    \"signature\": 808726840,\n    \"color_adjustment\": {\n"
                       "      \"caSize\": 24,\n"),
              std::string::npos)
        << out;
    // The expected checksum is computed from the description itself, so an edit to that file needs
    // no new number here.
    const std::string checksum = "\n    \"checksum\": " + std::to_string(FileCrc(DataFile(c.descriptionFile))) + ",\n";
    EXPECT_NE(out.find(checksum), std::string::npos) << c.printer << checksum << out;
    for (const std::string& line : c.privateLines) {
      EXPECT_NE(out.find("\n    " + line + "\n"), std::string::npos) << c.printer << ": " << line;
    }
    // JSON gives colours in decimal: 4210752 is the 0x404040 that the text form shows as the
    // second colour.
    EXPECT_NE(out.find("\n    \"custom_colours\": [\n      0,\n      4210752,\n"), std::string::npos);
    EXPECT_NE(out.find("\n    \"area\": [\n      0,\n      0,\n      0,\n      0\n    ],\n"), std::string::npos);
    EXPECT_NE(out.find("\n    \"paper\": {\n      \"record_size\": 160,\n      \"name\": \"名刺４号(55 x 91)\",\n"),
              std::string::npos);
    // The last 13 characters close a nested object, the private object and the whole document, so
    // nothing may follow that nested object.
    EXPECT_EQ(out.substr(out.size() - 13), "\n    }\n  }\n}\n");
  }
}

TEST_F(SettingsCommandTest, StoredDefaultsAreMergedOverTheDriverDefaults) {
  auto description = ParseDescription(DataFile("QV620.PPD"));
  ASSERT_TRUE(description);
  JobSettings stored{};
  ASSERT_TRUE(DefaultJobSettings(stored, u"ZAM QV-620", *description));
  // All four values differ from the driver's defaults (1 copy, orientation 1, draw type 4, ribbon
  // save 1), so finding them in the output proves that the stored ones won.
  stored.pub.dmCopies = 7;
  stored.pub.dmOrientation = DMORIENT_LANDSCAPE;
  stored.priv.drawType = 2;
  stored.priv.ribbonSave = 3;

  HANDLE printer = nullptr;
  // The printer is opened with full access because SetPrinterW changes it below.
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  ASSERT_TRUE(OpenPrinterW(u"ZAM QV-620", &printer, &defaults));
  DWORD needed = 0;
  GetPrinterW(printer, 2, nullptr, 0, &needed);
  std::vector<BYTE> buffer(needed);
  ASSERT_TRUE(GetPrinterW(printer, 2, buffer.data(), needed, &needed));
  auto* info = reinterpret_cast<PRINTER_INFO_2W*>(buffer.data());
  // Replaces the pointer inside the returned buffer, so stored has to live until SetPrinterW has
  // run. Just the address of the public part is passed, yet draw_type and ribbon_save are private
  // fields: the checks below also require the private part to have been stored with it.
  info->pDevMode = &stored.pub;
  ASSERT_TRUE(SetPrinterW(printer, 2, buffer.data(), 0));
  ClosePrinter(printer);

  const auto result = RunCli({"settings", "ZAM QV-620", "--json"});
  ASSERT_EQ(result.status, 0) << result.err;
  for (const char* line : {"\n    \"dmOrientation\": 2,\n", "\n    \"dmCopies\": 7,\n", "\n    \"draw_type\": 2,\n",
                           "\n    \"ribbon_save\": 3,\n"}) {
    EXPECT_NE(result.out.find(line), std::string::npos) << line << result.out;
  }
}

TEST_F(SettingsCommandTest, TextFormShowsOneFieldPerLine) {
  const auto result = RunCli({"settings", "ZAM QV-610"});
  ASSERT_EQ(result.status, 0) << result.err;
  // Nested fields are flattened with a dot, arrays stand on one line separated by spaces, and
  // colours are six hexadecimal digits. The device name has no newline before it because it opens
  // the output.
  for (const char* line : {"dmDeviceName ZAM QV-610\n", "\ndmPaperSize 257\n", "\ncolor_adjustment.caRedGamma 10000\n",
                           "\nmodel 2\n", "\nhead2_colour 0x000000\n",
                           "\ncustom_colours 0x000000 0x404040 0x808080 0xC0C0C0 0x800080 0xFF8000 0xFF0000 0x800000 "
                           "0x8080FF 0x0000FF 0x00FF00 0x408080 0x00FFFF 0xFFFFFF 0xFFFFFF 0xFFFFFF\n",
                           "\narea 0 0 0 0\n", "\npaper.name 名刺４号(55 x 91)\n", "\npaper.head2_supply_voltage 0\n"}) {
    EXPECT_NE(result.out.find(line), std::string::npos) << line << result.out;
  }
}

TEST_F(SettingsCommandTest, MissingDescriptionIsAClearError) {
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinterW(u"ZAM QV-610", &printer, nullptr));
  DWORD needed = 0;
  GetPrinterDriverW(printer, nullptr, 2, nullptr, 0, &needed);
  std::vector<BYTE> buffer(needed);
  ASSERT_TRUE(GetPrinterDriverW(printer, nullptr, 2, buffer.data(), needed, &needed));
  ClosePrinter(printer);
  // Copies the path out of buffer, where pDataFile points.
  const std::u16string dataFile(reinterpret_cast<const DRIVER_INFO_2W*>(buffer.data())->pDataFile);
  const std::filesystem::path path(std::string(dataFile.begin(), dataFile.end()));  // ASCII path
  std::filesystem::remove(path);
  // Without this a cached copy of the description could stand in for the deleted file and the
  // command might succeed.
  std::filesystem::remove(DescriptionCachePath(path));

  const auto result = RunCli({"settings", "ZAM QV-610", "--json"});
  EXPECT_EQ(result.status, 1);
  // The whole message is compared, with both the file and the printer named. Standard output must
  // stay empty, so a reader of --json gets no half-written document.
  EXPECT_EQ(result.err, "qv620: the printer description \"" + path.string() +
                            "\" of printer \"ZAM QV-610\" cannot be read\n");
  EXPECT_EQ(result.out, "");
}

TEST_F(SettingsCommandTest, UnknownPrinterIsNamed) {
  const auto result = RunCli({"settings", "Nobody"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "qv620: printer \"Nobody\" not found\n");
}

}  // namespace
}  // namespace qv::cli
