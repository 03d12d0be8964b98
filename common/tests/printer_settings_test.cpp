// The printer settings record: reading with its fallbacks, defaulting, writing with PrinterHT.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

#include "common/description.h"
#include "common/printer_settings.h"
#include "common/tests/hex_bytes.h"
#include "common/tests/job_settings_fixtures.h"
#include "common/tests/printer_store_fixture.h"

namespace qv {
namespace {

using qv::testing::Concat;
using qv::testing::HexBytes;
using qv::testing::Zeros;

// Checks how the 32-byte settings record is read from a printer's stored values, defaulted and
// written back. Reading needs a size value and a record that agree; otherwise the default record
// is returned. Either way the result carries the checksum of the current description. Writing also
// stores PrinterHT, which the default in turn consults for its flags. The fixture holds the
// description and builds the stored and expected bytes, and each test gets a fresh store.
class PrinterSettingsTest : public testing::PrinterStoreTest {
 public:
  PrinterSettingsTest() : description_(testing::MakeDescription(testing::kFullDescription)) {}

  std::vector<BYTE> ChecksumBytes() const {
    // The checksum is 16 bits wide and is laid out low byte first, as it lies in the record.
    const WORD checksum = description_->checksum();
    return {static_cast<BYTE>(checksum), static_cast<BYTE>(checksum >> 8)};
  }
  // A stored record: version 515, size 32, the given flags and checksum 0xBEEF.
  static std::vector<BYTE> Record(BYTE flags, std::size_t size = 32) {
    // Four bytes of version and size, four of flags, 20 zeros and four for the checksum make 32.
    // The checksum EF BE lies at offset 28.
    std::vector<BYTE> bytes = Concat({HexBytes("03 02 20 00"), {flags, 0, 0, 0}, Zeros(20), HexBytes("EF BE 00 00")});
    // Cuts the record or extends it with 0x5A, so that bytes from beyond the 32 would be
    // recognisable in a result.
    bytes.resize(size, 0x5A);
    return bytes;
  }
  static std::vector<BYTE> Dword(DWORD value) {
    return {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8),
            static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 24)};
  }
  static std::vector<BYTE> BytesOf(const PrinterSettings& settings) {
    std::vector<BYTE> bytes(sizeof settings);
    std::memcpy(bytes.data(), &settings, sizeof settings);
    return bytes;
  }
  // Same layout as Record, but with the description's checksum. Given other flags, it also
  // describes what reading a stored record should return.
  std::vector<BYTE> DefaultRecord(BYTE flags) const {
    return Concat({HexBytes("03 02 20 00"), {flags, 0, 0, 0}, Zeros(20), ChecksumBytes(), HexBytes("00 00")});
  }

  std::unique_ptr<Description> description_;
};

TEST_F(PrinterSettingsTest, DefaultRecordByHand) {
  HANDLE printer = Open();
  // Flags start at 1, and a nonzero PrinterHT adds 2, giving 3. The value 0x100 shows that all
  // four bytes count, not just the lowest; a value of 8 bytes is ignored although it starts with
  // 1.
  const struct {
    const char* what;
    std::optional<std::vector<BYTE>> halftone;
    BYTE flags;
  } cases[] = {
      {"no PrinterHT", std::nullopt, 1},
      {"PrinterHT 1", HexBytes("01 00 00 00"), 3},
      {"PrinterHT 0", HexBytes("00 00 00 00"), 1},
      {"PrinterHT 0x100", HexBytes("00 01 00 00"), 3},
      {"PrinterHT of 8 bytes", HexBytes("01 00 00 00 00 00 00 00"), 1},
  };
  // All cases share one store, so the one without PrinterHT must come first.
  for (const auto& c : cases) {
    if (c.halftone) Store(printer, kPrinterHTValue, REG_BINARY, *c.halftone);
    EXPECT_EQ(BytesOf(DefaultPrinterSettings(printer, *description_)), DefaultRecord(c.flags))
        << c.what;
  }
  EXPECT_EQ(BytesOf(DefaultPrinterSettings(nullptr, *description_)), DefaultRecord(1));
}

// One combination of stored values; an empty optional means that value is not stored at all.
struct UnreadableCase {
  const char* what;
  std::optional<std::vector<BYTE>> size;
  std::optional<std::vector<BYTE>> record;
};

// Each case needs a store of its own: values cannot be removed once stored.
class UnreadablePrinterSettingsTest : public PrinterSettingsTest,
                                      public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadablePrinterSettingsTest, GiveTheDefault) {
  const UnreadableCase& c = GetParam();
  HANDLE printer = Open();
  if (c.size) Store(printer, kPrinterDataSizeValue, REG_DWORD, *c.size);
  if (c.record) Store(printer, kPrinterDataValue, REG_BINARY, *c.record);
  const auto settings = ReadPrinterSettings(printer, *description_);
  ASSERT_TRUE(settings);
  // The default has flags 1 here because no PrinterHT is stored. The stored records carry flags 2,
  // so using one by mistake would show.
  EXPECT_EQ(BytesOf(*settings), DefaultRecord(1));
}

// Size and record must agree, and agreement is not enough: 16 with a 16-byte record is still too
// short for the settings. The last case starts with a valid 32 but is not a four-byte value.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadablePrinterSettingsTest,
    ::testing::Values(
        UnreadableCase{"nothing stored", std::nullopt, std::nullopt},
        UnreadableCase{"record without size", std::nullopt, PrinterSettingsTest::Record(2)},
        UnreadableCase{"size 0", PrinterSettingsTest::Dword(0), PrinterSettingsTest::Record(2)},
        UnreadableCase{"size without record", PrinterSettingsTest::Dword(32), std::nullopt},
        UnreadableCase{"size 16", PrinterSettingsTest::Dword(16), PrinterSettingsTest::Record(2, 16)},
        UnreadableCase{"record shorter than its size", PrinterSettingsTest::Dword(32),
                       PrinterSettingsTest::Record(2, 16)},
        UnreadableCase{"record longer than its size", PrinterSettingsTest::Dword(32),
                       PrinterSettingsTest::Record(2, 40)},
        UnreadableCase{"empty record", PrinterSettingsTest::Dword(32), std::vector<BYTE>{}},
        UnreadableCase{"absurd size", PrinterSettingsTest::Dword(0xFFFFFFFF),
                       PrinterSettingsTest::Record(2)},
        UnreadableCase{"size of 8 bytes", HexBytes("20 00 00 00 00 00 00 00"),
                       PrinterSettingsTest::Record(2)}),
    [](const ::testing::TestParamInfo<UnreadableCase>& info) {
      // GoogleTest accepts only letters, digits and underscores in these names and needs them
      // unique, so "size 16" becomes "size16". New cases must still differ once spaces are
      // dropped.
      std::string name;
      for (const char* p = info.param.what; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
      return name;
    });

TEST_F(PrinterSettingsTest, StoredRecordGetsTheCurrentChecksumInMemoryOnly) {
  HANDLE printer = Open();
  Store(printer, kPrinterDataSizeValue, REG_DWORD, Dword(32));
  Store(printer, kPrinterDataValue, REG_BINARY, Record(2));
  const auto settings = ReadPrinterSettings(printer, *description_);
  ASSERT_TRUE(settings);
  // The flags come from the stored record, but 0xBEEF has been replaced by the description's
  // checksum. The next check shows that the store still holds the old one.
  EXPECT_EQ(BytesOf(*settings), DefaultRecord(2));
  EXPECT_EQ(Stored(printer, kPrinterDataValue), Record(2));
}

TEST_F(PrinterSettingsTest, LongerStoredRecordIsReadByItsSize) {
  HANDLE printer = Open();
  Store(printer, kPrinterDataSizeValue, REG_DWORD, Dword(40));
  Store(printer, kPrinterDataValue, REG_BINARY, Record(0, 40));
  const auto settings = ReadPrinterSettings(printer, *description_);
  ASSERT_TRUE(settings);
  // Flags 0 prove that the stored record was used, since the default would have 1. The eight bytes
  // beyond the 32 are dropped.
  EXPECT_EQ(BytesOf(*settings), DefaultRecord(0));
}

TEST_F(PrinterSettingsTest, WriteStoresMirrorSizeAndRecord) {
  HANDLE printer = Open();
  // PrinterHT mirrors the flag bit of value 2: flags 2 and 3 store 1, flags 1 stores 0.
  const struct {
    const char* what;
    BYTE flags;
    DWORD size;
    std::vector<BYTE> halftone;
    std::vector<BYTE> storedSize;
  } cases[] = {
      {"flags 2", 2, 32, HexBytes("01 00 00 00"), HexBytes("20 00 00 00")},
      {"flags 1", 1, 32, HexBytes("00 00 00 00"), HexBytes("20 00 00 00")},
      {"flags 3", 3, 32, HexBytes("01 00 00 00"), HexBytes("20 00 00 00")},
      // A size beyond the record is cut to it: no bytes from beyond are stored.
      {"size 64", 2, 64, HexBytes("01 00 00 00"), HexBytes("20 00 00 00")},
  };
  for (const auto& c : cases) {
    PrinterSettings settings;
    const std::vector<BYTE> record = Record(c.flags);
    std::memcpy(&settings, record.data(), sizeof settings);
    EXPECT_TRUE(WritePrinterSettings(printer, settings, c.size)) << c.what;
    DWORD type = 0;
    EXPECT_EQ(Stored(printer, kPrinterHTValue, &type), c.halftone) << c.what;
    EXPECT_EQ(type, REG_BINARY) << c.what;
    EXPECT_EQ(Stored(printer, kPrinterDataSizeValue, &type), c.storedSize) << c.what;
    EXPECT_EQ(type, REG_DWORD) << c.what;
    // The record is stored exactly as given, including its 0xBEEF checksum; writing does not
    // refresh it.
    EXPECT_EQ(Stored(printer, kPrinterDataValue, &type), record) << c.what;
    EXPECT_EQ(type, REG_BINARY) << c.what;
  }
}

TEST_F(PrinterSettingsTest, WriteFailsWithoutPrinterOrRights) {
  const PrinterSettings settings = DefaultPrinterSettings(nullptr, *description_);
  EXPECT_FALSE(WritePrinterSettings(nullptr, settings, 32));
  HANDLE useOnly = Open(0);
  // Unlike WritePaperTable, this reports a refusal by the store as failure.
  EXPECT_FALSE(WritePrinterSettings(useOnly, settings, 32));
  EXPECT_FALSE(Stored(useOnly, kPrinterDataValue));
}

TEST_F(PrinterSettingsTest, WrittenRecordReadsBack) {
  HANDLE printer = Open();
  PrinterSettings settings = DefaultPrinterSettings(printer, *description_);
  settings.flags = 2;
  ASSERT_TRUE(WritePrinterSettings(printer, settings, sizeof settings));
  const auto read = ReadPrinterSettings(printer, *description_);
  ASSERT_TRUE(read);
  EXPECT_EQ(BytesOf(*read), BytesOf(settings));
  // Writing flags 2 stored PrinterHT as 1, so the default is now 1 + 2 = 3. It does not take over
  // the flags of the stored record.
  EXPECT_EQ(DefaultPrinterSettings(printer, *description_).flags, 3u);
}

}  // namespace
}  // namespace qv
