// Stored printer values: exact round trips, the size contracts and access rights.
#include <gtest/gtest.h>

#include <vector>

#include "platform/tests/spooler_fixture.h"

namespace qv::testing {
namespace {

using PrinterDataTest = SpoolerTest;

// Everything one GetPrinterDataW call hands back, kept together so a test can check the outputs
// that should stay untouched as well as those that should be filled.
struct Read {
  DWORD result;
  DWORD type;
  DWORD needed;
  std::vector<BYTE> data;
};

Read ReadValue(HANDLE printer, const char16_t* name, DWORD size) {
  // The outputs start with marker values, so whatever the call leaves unwritten can be recognised:
  // 0xEEEE in type and needed, 0xCC in the buffer.
  Read read{0, 0xEEEE, 0xEEEE, std::vector<BYTE>(size, 0xCC)};
  // Size 0 passes a null buffer, which makes the call a pure size query.
  read.result = GetPrinterDataW(printer, name, &read.type, size ? read.data.data() : nullptr,
                                size, &read.needed);
  return read;
}

TEST_F(PrinterDataTest, ValuesRoundTripByteForByte) {
  ScopedPrinter printer(Open(u"ZAM QV-620", PRINTER_ALL_ACCESS));
  struct Case {
    const char16_t* name;
    DWORD type;
    std::vector<BYTE> bytes;
  };
  // The values cover zero bytes at the start, middle and end, a value with no bytes, and a type
  // number outside the usual REG_ set.
  const Case cases[] = {
      {u"LabelData", REG_BINARY, Bytes({0x01, 0x00, 0x00, 0x00, 0xA0, 0x00, 0xFF, 0x00, 0x7F})},
      {u"EntryLabelCount", REG_DWORD, Bytes({0x0D, 0x00, 0x00, 0x00})},
      {u"Empty", REG_BINARY, {}},
      {u"Zeros", REG_BINARY, Bytes({0, 0, 0, 0, 0, 0})},
      {u"Custom type", 0x1234, Bytes({0x55})},
  };
  for (const auto& c : cases) {
    // For the empty value data() may be null; with a size of 0 that has to be accepted, while
    // BadHandlesAndArguments expects null with size 4 to be refused.
    ASSERT_EQ(SetPrinterDataW(printer, c.name, c.type, c.bytes.data(),
                              static_cast<DWORD>(c.bytes.size())),
              ERROR_SUCCESS);
  }
  // Reading starts only after every value is stored, so a write that disturbed an earlier value
  // would show here.
  for (const auto& c : cases) {
    const Read read = ReadValue(printer, c.name, 64);
    EXPECT_EQ(read.result, ERROR_SUCCESS);
    EXPECT_EQ(read.type, c.type);
    // This stops the test on a mismatch because needed is used as an iterator offset and an index
    // below. The longest value has 9 bytes, so index needed stays inside the 64-byte buffer.
    ASSERT_EQ(read.needed, c.bytes.size());
    EXPECT_EQ(std::vector<BYTE>(read.data.begin(), read.data.begin() + read.needed), c.bytes);
    EXPECT_EQ(read.data[read.needed], 0xCC);  // nothing written past the value
  }
  // Rewriting replaces type and bytes; another handle and the single-byte form see the same.
  ASSERT_EQ(SetPrinterDataW(printer, u"LabelData", REG_DWORD, Bytes({1, 2, 3, 4}).data(), 4),
            ERROR_SUCCESS);
  ScopedPrinter reader(Open(u"ZAM QV-620"));
  DWORD type = 0, needed = 0;
  BYTE data[8] = {};
  // The name differs in case from the one written, so the lookup has to ignore case. A REG_DWORD
  // passes through the single-byte form unconverted, unlike the text in
  // TextValuesFollowTheCallersCharacterSet.
  EXPECT_EQ(GetPrinterDataA(reader, "labeldata", &type, data, sizeof data, &needed),
            ERROR_SUCCESS);
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(std::vector<BYTE>(data, data + needed), Bytes({1, 2, 3, 4}));
}

TEST_F(PrinterDataTest, SizeQueriesAndShortBuffers) {
  ScopedPrinter printer(Open(u"ZAM QV-610", PRINTER_ACCESS_ADMINISTER));
  const auto value = Bytes({10, 20, 30, 40, 50, 60, 70, 80});
  // Administer access alone is enough to write, without PRINTER_ALL_ACCESS.
  ASSERT_EQ(SetPrinterDataA(printer, "PrinterData", REG_BINARY, value.data(), 8), ERROR_SUCCESS);
  struct Case {
    DWORD size;
    DWORD result;
  };
  // The sizes sit around the 8-byte value: 7 is one short, 8 fits exactly and 9 has a byte to
  // spare. Size 0 goes in with a null buffer and still counts as too short, not as a bad argument.
  for (const Case c : {Case{0, ERROR_MORE_DATA}, Case{4, ERROR_MORE_DATA}, Case{7, ERROR_MORE_DATA},
                       Case{8, ERROR_SUCCESS}, Case{9, ERROR_SUCCESS}}) {
    SCOPED_TRACE(c.size);
    const Read read = ReadValue(printer, u"PrinterData", c.size);
    EXPECT_EQ(read.result, c.result);
    // Size and type are reported even when the buffer is too short, so a caller can allocate from
    // the failed call and try again.
    EXPECT_EQ(read.needed, 8u);
    EXPECT_EQ(read.type, REG_BINARY);
    if (c.result == ERROR_MORE_DATA) {
      EXPECT_EQ(read.data, std::vector<BYTE>(c.size, 0xCC));  // short buffer left alone
    }
  }
  const Read missing = ReadValue(printer, u"LabelDataSize", 4);
  EXPECT_EQ(missing.result, ERROR_FILE_NOT_FOUND);
  // The error is both returned and left as the last error.
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(missing.data, Bytes({0xCC, 0xCC, 0xCC, 0xCC}));
}

TEST_F(PrinterDataTest, WritesNeedAdministerAccess) {
  ScopedPrinter admin(Open(u"ZAM QV-620", PRINTER_ACCESS_ADMINISTER));
  ASSERT_EQ(SetPrinterDataW(admin, u"LabelData", REG_BINARY, Bytes({1, 2, 3}).data(), 3),
            ERROR_SUCCESS);
  ScopedPrinter user(Open(u"ZAM QV-620", PRINTER_ACCESS_USE));
  ScopedPrinter plain(Open(u"ZAM QV-620"));
  // Asking for use access and naming no access at all must be equally unable to write, whether the
  // value exists already or would be new.
  for (HANDLE handle : {user.get(), plain.get()}) {
    EXPECT_EQ(SetPrinterDataW(handle, u"LabelData", REG_BINARY, Bytes({9}).data(), 1),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(SetPrinterDataA(handle, "NewValue", REG_DWORD, Bytes({9, 0, 0, 0}).data(), 4),
              ERROR_ACCESS_DENIED);
  }
  // Use access is enough for reading. The old three bytes and the absent NewValue show that the
  // refused writes stored nothing.
  const Read read = ReadValue(user, u"LabelData", 8);
  EXPECT_EQ(read.needed, 3u);
  EXPECT_EQ(std::vector<BYTE>(read.data.begin(), read.data.begin() + 3), Bytes({1, 2, 3}));
  EXPECT_EQ(ReadValue(user, u"NewValue", 8).result, ERROR_FILE_NOT_FOUND);
}

TEST_F(PrinterDataTest, ValuesBelongToOnePrinter) {
  ScopedPrinter qv620(Open(u"ZAM QV-620", PRINTER_ALL_ACCESS));
  // Both handles have full access, so the failed read below can only mean that the value is
  // missing on this printer.
  ScopedPrinter qv610(Open(u"ZAM QV-610", PRINTER_ALL_ACCESS));
  ASSERT_EQ(SetPrinterDataW(qv620, u"PrinterHT", REG_BINARY, Bytes({7}).data(), 1), ERROR_SUCCESS);
  EXPECT_EQ(ReadValue(qv610, u"PrinterHT", 4).result, ERROR_FILE_NOT_FOUND);
}

TEST_F(PrinterDataTest, BadHandlesAndArguments) {
  int notAHandle = 0;
  BYTE data[4];
  DWORD needed;
  EXPECT_EQ(GetPrinterDataW(&notAHandle, u"LabelData", nullptr, data, 4, &needed),
            ERROR_INVALID_HANDLE);
  EXPECT_EQ(SetPrinterDataW(nullptr, u"LabelData", REG_BINARY, data, 4), ERROR_INVALID_HANDLE);
  // A plain HANDLE rather than a ScopedPrinter, because the test closes it by hand and then passes
  // the stale value on purpose.
  HANDLE closed = Open(u"ZAM QV-620", PRINTER_ALL_ACCESS);
  ClosePrinter(closed);
  EXPECT_EQ(SetPrinterDataW(closed, u"LabelData", REG_BINARY, data, 4), ERROR_INVALID_HANDLE);

  ScopedPrinter printer(Open(u"ZAM QV-620", PRINTER_ALL_ACCESS));
  // The handle is valid from here on, so each refusal comes from the one null argument: the name,
  // the data to store, or a read buffer said to hold 4 bytes.
  EXPECT_EQ(SetPrinterDataW(printer, nullptr, REG_BINARY, data, 4), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(SetPrinterDataW(printer, u"LabelData", REG_BINARY, nullptr, 4), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(GetPrinterDataW(printer, u"LabelData", nullptr, nullptr, 4, &needed),
            ERROR_INVALID_PARAMETER);
}

TEST_F(PrinterDataTest, TestSettingTruncatesStoredValues) {
  ScopedPrinter printer(Open(u"ZAM QV-620", PRINTER_ALL_ACCESS));
  {
    ScopedEnv truncate("QV620_TEST_TRUNCATE_VALUES", "5");
    ASSERT_EQ(SetPrinterDataW(printer, u"LabelData", REG_BINARY,
                              Bytes({1, 2, 3, 4, 5, 6, 7, 8}).data(), 8),
              ERROR_SUCCESS);
  }
  // The read comes after the block that holds the setting, so the cut from 8 bytes to 5 was made
  // while storing, although the write reported success.
  const Read read = ReadValue(printer, u"LabelData", 8);
  EXPECT_EQ(read.needed, 5u);
  EXPECT_EQ(std::vector<BYTE>(read.data.begin(), read.data.begin() + 5), Bytes({1, 2, 3, 4, 5}));
}

TEST_F(PrinterDataTest, TextValuesFollowTheCallersCharacterSet) {
  ScopedPrinter printer(Open(u"ZAM QV-620", PRINTER_ALL_ACCESS));
  const char ansi[] = "\x97\x70\x8E\x86";  // 用紙
  // Five bytes: two double-byte characters and the terminator, which is part of the stored value.
  ASSERT_EQ(SetPrinterDataA(printer, "Name", REG_SZ, reinterpret_cast<const BYTE*>(ansi), 5),
            ERROR_SUCCESS);
  const Read wide = ReadValue(printer, u"Name", 16);
  EXPECT_EQ(wide.type, REG_SZ);
  // The same text as little-endian UTF-16: U+7528 gives 28 75, U+7D19 gives 19 7D, and the
  // terminator grows to two bytes. Five bytes written therefore read as six.
  EXPECT_EQ(std::vector<BYTE>(wide.data.begin(), wide.data.begin() + wide.needed),
            Bytes({0x28, 0x75, 0x19, 0x7D, 0x00, 0x00}));
  BYTE back[8] = {};
  DWORD needed = 0;
  EXPECT_EQ(GetPrinterDataA(printer, "Name", nullptr, back, sizeof back, &needed), ERROR_SUCCESS);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(back), needed), std::string(ansi, 5));
}

}  // namespace
}  // namespace qv::testing
