// End to end through the spooler: its single-byte capability and settings calls reach the
// library, and a printer added to the store is initialised by the library's printer event.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "common/description.h"
#include "common/job_settings.h"
#include "platform/codepage/codepage.h"
#include "platform/spooler/spooler.h"
#include "ui/tests/ui_test_support.h"

namespace qv::ui {
namespace {

using testing::Bytes;
using testing::PrinterHandle;
using testing::StoredValue;

// Drives the spooler's own calls against a fresh temporary store and checks what they return or
// leave behind. Two tests use the single-byte calls, for capability answers and for default job
// settings. The third adds a printer by name, driver and port, then opens it again and reads the
// values stored for it.
class SpoolerDispatchTest : public ::testing::Test {
 protected:
  qv::testing::TempStore store_;
};

TEST_F(SpoolerDispatchTest, CapabilitiesInTheSystemCodePage) {
  EXPECT_EQ(DeviceCapabilitiesA("ZAM QV-620", nullptr, DC_PAPERNAMES, nullptr, nullptr), 13);
  // The buffer starts as 0x7F, so the 47 zeros expected after the 17 name bytes can only come from
  // the call.
  std::vector<char> names(13 * 64, '\x7F');
  ASSERT_EQ(DeviceCapabilitiesA("ZAM QV-620", nullptr, DC_PAPERNAMES, names.data(), nullptr), 13);
  // "名刺４号(55 x 91)" in CP932, the rest of the 64-byte cell zero.
  const BYTE name[] = {0x96, 0xBC, 0x8E, 0x68, 0x82, 0x53, 0x8D, 0x86, '(', '5', '5', ' ', 'x', ' ', '9', '1', ')'};
  std::vector<BYTE> expected(64, 0);
  std::copy(std::begin(name), std::end(name), expected.begin());
  EXPECT_EQ(std::vector<BYTE>(names.begin(), names.begin() + 64), expected);

  EXPECT_EQ(DeviceCapabilitiesA("ZAM QV-610", nullptr, DC_COPIES, nullptr, nullptr), 9999);
  EXPECT_EQ(DeviceCapabilitiesA("no such printer", nullptr, DC_COPIES, nullptr, nullptr), -1);
}

TEST_F(SpoolerDispatchTest, DefaultSettingsInTheSingleByteForm) {
  PrinterHandle printer(u"ZAM QV-610");
  ASSERT_NE(printer.get(), nullptr);
  char name[] = "ZAM QV-610";
  LONG size = DocumentPropertiesA(nullptr, printer.get(), name, nullptr, nullptr, 0);
  ASSERT_EQ(size, static_cast<LONG>(sizeof(DEVMODEA) + kPrivateSettingsSize));
  std::vector<BYTE> buffer(static_cast<std::size_t>(size), 0);
  auto* settings = reinterpret_cast<DEVMODEA*>(buffer.data());
  ASSERT_EQ(DocumentPropertiesA(nullptr, printer.get(), name, settings, nullptr, DM_OUT_BUFFER), 1);
  EXPECT_STREQ(reinterpret_cast<const char*>(settings->dmDeviceName), "ZAM QV-610");
  EXPECT_EQ(settings->dmDriverExtra, kPrivateSettingsSize);
  PrivateSettings priv;
  // The private part starts dmSize bytes into the buffer. Copying it out avoids reading it through
  // a pointer that may not be aligned for the type.
  std::memcpy(&priv, buffer.data() + settings->dmSize, sizeof(priv));
  EXPECT_EQ(priv.signature, kPrivateSignature);
  EXPECT_EQ(priv.model, kModelCodeOneHead);
}

TEST_F(SpoolerDispatchTest, AddedPrinterIsInitialised) {
  std::u16string name = u"事務所 ラベル";
  std::u16string driver = u"ZAM QV-610";
  std::u16string port = u"file:" + Utf8ToWide((store_.path() / "out.prn").string());
  PRINTER_INFO_2W info{};
  info.pPrinterName = name.data();
  info.pDriverName = driver.data();
  info.pPortName = port.data();
  HANDLE added = AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&info));
  ASSERT_NE(added, nullptr);
  ClosePrinter(added);

  PrinterHandle printer(name.c_str());
  ASSERT_NE(printer.get(), nullptr);
  // The expected checksum is computed from the installed file, so it follows the file when its
  // text changes.
  std::vector<BYTE> file = testing::FileBytes(testing::ShippedDescription("QV610.PPD"));
  WORD checksum = DescriptionChecksum(file.data(), file.size());
  // The fields add up to 2 + 2 + 4 + 20 + 2 + 2 = 32 bytes, which is both the second field here
  // and the value of PrinterDataSize below.
  EXPECT_EQ(StoredValue(printer.get(), u"PrinterData"),
            Bytes().u16(515).u16(32).u32(1).zeros(20).u16(checksum).u16(0).get());
  EXPECT_EQ(StoredValue(printer.get(), u"PrinterDataSize"), Bytes().u32(32).get());
  EXPECT_EQ(StoredValue(printer.get(), u"PrinterHT"), Bytes().u32(0).get());
  auto table = StoredValue(printer.get(), u"LabelData");
  ASSERT_TRUE(table.has_value());
  // A 4-byte count and 13 records of 160 bytes make 2084 bytes. The second number compared below,
  // 160, is already the first field of the first record.
  ASSERT_EQ(table->size(), 4u + 13 * 160);
  EXPECT_EQ(std::vector<BYTE>(table->begin(), table->begin() + 8), Bytes().u32(13).u32(160).get());
}

}  // namespace
}  // namespace qv::ui
