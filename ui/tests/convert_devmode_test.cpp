// DrvConvertDevMode: this library's layout, the NT 3.51 layout and the driver default, with
// their size and last-error rules.
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/description.h"
#include "common/job_settings.h"
#include "platform/base/lasterror.h"
#include "ui/entry_points.h"
#include "ui/tests/ui_test_support.h"

namespace qv::ui {
namespace {

using testing::kTwoHeadPrinter;

// Converts one set of job settings through DrvConvertDevMode in its three modes and checks the
// result, the size written back and the last error. SetUp builds the input from the shipped
// description, and Convert passes it on with the output, size and mode a test chooses. A full
// record is 576 bytes, 220 public and 356 private; the older one is 220, made of 188 and 32. The
// temporary store lives as long as the fixture, so the printer and its description file are there
// for each call.
class ConvertDevModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto description = ParseDescription(testing::ShippedDescription("QV620.PPD"));
    ASSERT_NE(description, nullptr);
    ASSERT_TRUE(DefaultJobSettings(input_, kTwoHeadPrinter, *description));
    // 7 differs from the driver default of 1 copy, so the output shows whether the caller's
    // settings or the defaults were used.
    input_.pub.dmCopies = 7;
  }
  BOOL Convert(DEVMODEW* output, LONG* size, DWORD mode) {
    // Cleared first, so that an error code found afterwards comes from this call and not from an
    // earlier one.
    SetLastError(0);
    return DrvConvertDevMode(const_cast<LPWSTR>(kTwoHeadPrinter), &input_.pub, output, size, mode);
  }
  qv::testing::TempStore store_;
  JobSettings input_{};
};

TEST_F(ConvertDevModeTest, ConvertIntoTheOutputsOwnLayout) {
  JobSettings output{};
  // CDM_CONVERT reads the wanted layout from the output's own header, so sizes and driver version
  // must be filled in before the call.
  output.pub.dmSize = 220;
  output.pub.dmDriverExtra = 356;
  output.pub.dmDriverVersion = 0x203;
  LONG size = 576;
  ASSERT_TRUE(Convert(&output.pub, &size, CDM_CONVERT));
  EXPECT_EQ(size, 576);
  EXPECT_EQ(output.pub.dmCopies, 7);
  EXPECT_EQ(std::memcmp(&output.priv, &input_.priv, sizeof(output.priv)), 0);

  struct Case {
    bool withOutput;
    LONG size;
  };
  // One byte short, or no output at all, counts as a wrong parameter here; the other two modes
  // report a short buffer as ERROR_INSUFFICIENT_BUFFER instead.
  for (const Case& c : {Case{true, 575}, Case{false, 576}}) {
    LONG s = c.size;
    EXPECT_FALSE(Convert(c.withOutput ? &output.pub : nullptr, &s, CDM_CONVERT));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  }
}

TEST_F(ConvertDevModeTest, OlderLayoutIs188PlusThirtyTwoBytes) {
  // The buffer is larger than the 220-byte record and filled with 0xAA, so a write past the end
  // shows at offset 220.
  std::vector<BYTE> buffer(300, 0xAA);
  auto* output = reinterpret_cast<DEVMODEW*>(buffer.data());
  LONG size = 220;
  ASSERT_TRUE(Convert(output, &size, CDM_CONVERT351));
  EXPECT_EQ(size, 220);
  // dmSpecVersion 0x320, dmDriverVersion 0x350, dmSize 188, dmDriverExtra 32.
  const std::vector<BYTE> header = {0x20, 0x03, 0x50, 0x03, 0xBC, 0x00, 0x20, 0x00};
  EXPECT_EQ(std::vector<BYTE>(buffer.begin() + 64, buffer.begin() + 72), header);
  // The private part follows the 188 public bytes and starts with the signature "8140".
  const std::vector<BYTE> signature = {'8', '1', '4', '0'};
  EXPECT_EQ(std::vector<BYTE>(buffer.begin() + 188, buffer.begin() + 192), signature);
  EXPECT_EQ(std::memcmp(buffer.data() + 188, &input_.priv, 32), 0);
  EXPECT_EQ(buffer[220], 0xAA);  // nothing beyond the older record

  // The call overwrites size with 220 even when it fails, so each round must set the small value
  // again.
  for (LONG small : {100, 219}) {
    size = small;
    EXPECT_FALSE(Convert(output, &size, CDM_CONVERT351));
    EXPECT_EQ(size, 220);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  }
  // With no output the call fails even at the right size, but still tells the caller how many
  // bytes to provide.
  size = 220;
  EXPECT_FALSE(Convert(nullptr, &size, CDM_CONVERT351));
  EXPECT_EQ(size, 220);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

TEST_F(ConvertDevModeTest, DriverDefaultIsNamedAfterTheDriver) {
  JobSettings output{};
  // The output header is rubbish here, 0xAAAA as dmSize: this mode does not need a valid one and
  // must write the fields itself.
  std::memset(&output, 0xAA, sizeof(output));
  LONG size = 576;
  ASSERT_TRUE(Convert(&output.pub, &size, CDM_DRIVER_DEFAULT));
  EXPECT_EQ(size, 576);
  EXPECT_EQ(std::u16string(output.pub.dmDeviceName), u"ZAM QV-620");
  EXPECT_EQ(output.pub.dmSize, 220);
  EXPECT_EQ(output.pub.dmDriverExtra, 356);
  EXPECT_EQ(output.pub.dmCopies, 1);
  EXPECT_EQ(output.priv.signature, kPrivateSignature);

  size = 575;
  EXPECT_FALSE(Convert(&output.pub, &size, CDM_DRIVER_DEFAULT));
  EXPECT_EQ(size, 576);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);

  // A printer that does not exist gets no defaults.
  size = 576;
  EXPECT_FALSE(DrvConvertDevMode(const_cast<LPWSTR>(u"no such printer"), &input_.pub, &output.pub,
                                 &size, CDM_DRIVER_DEFAULT));
}

// The driver default comes from the description file itself: a file restored with a date older
// than its cache (a backup, a downgrade) must not give the cache's model code and checksum.
TEST_F(ConvertDevModeTest, DriverDefaultReadsTheFileNotAnOlderCache) {
  const std::filesystem::path file = store_.path() / "drivers" / "3" / "QV620.PPD";
  ASSERT_TRUE(std::filesystem::exists(file));
  const std::vector<BYTE> original = testing::FileBytes(file);
  std::string changed(original.begin(), original.end());
  const std::string level = "*LanguageLevel: \"1\"";
  ASSERT_NE(changed.find(level), std::string::npos);
  changed.replace(changed.find(level), level.size(), "*LanguageLevel: \"2\"");
  std::ofstream(file, std::ios::binary | std::ios::trunc) << changed;
  ASSERT_NE(LoadDescription(file), nullptr);  // writes the cache of the changed file
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(original.data()), static_cast<std::streamsize>(original.size()));
  // The cache was written from the changed file a moment ago, so dating the restored file an hour
  // back makes the cache look current. Cached reads then still give model code 2, although the
  // file says 1.
  std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  ASSERT_EQ(LoadDescription(file)->modelCode(), 2);  // the cache still wins for cached reads

  auto parsed = ParseDescription(file);
  ASSERT_NE(parsed, nullptr);
  JobSettings output{};
  LONG size = 576;
  ASSERT_TRUE(Convert(&output.pub, &size, CDM_DRIVER_DEFAULT));
  EXPECT_EQ(output.priv.model, 1);
  EXPECT_EQ(output.priv.checksum, parsed->checksum());
}

TEST_F(ConvertDevModeTest, MissingSizeAndUnknownModesFail) {
  JobSettings output{};
  for (DWORD mode : {CDM_CONVERT, CDM_CONVERT351, CDM_DRIVER_DEFAULT}) {
    EXPECT_FALSE(Convert(&output.pub, nullptr, mode)) << mode;
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << mode;
  }
  LONG size = 576;
  // The known modes are 0, 1 and 2; 3 is not taken as a combination of 1 and 2.
  EXPECT_FALSE(Convert(&output.pub, &size, 3));
  EXPECT_FALSE(Convert(&output.pub, &size, 8));
}

}  // namespace
}  // namespace qv::ui
