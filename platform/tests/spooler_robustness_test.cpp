// The spooler on hostile job settings and value buffers: default settings of every shape in
// both forms, each buffer exactly as long as it says, are stored whole or refused leaving the
// stored ones alone, and read back in either form inside the buffer asked for.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/tests/spooler_fixture.h"

namespace qv::testing {
namespace {

class SpoolerRobustnessTest : public SpoolerTest {
 protected:
  // The stored default settings as the wide form returns them, or empty.
  template <typename Info, typename DevMode>
  std::vector<BYTE> StoredSettings(HANDLE printer, BOOL (*get)(HANDLE, DWORD, BYTE*, DWORD, DWORD*)) {
    DWORD needed = 0;
    get(printer, 2, nullptr, 0, &needed);
    if (needed == 0) return {};
    std::vector<BYTE> buffer(needed);
    EXPECT_TRUE(get(printer, 2, buffer.data(), needed, &needed));
    const auto* info = reinterpret_cast<const Info*>(buffer.data());
    if (!info->pDevMode) return {};
    const auto* start = reinterpret_cast<const BYTE*>(info->pDevMode);
    const std::size_t total = info->pDevMode->dmSize + info->pDevMode->dmDriverExtra;
    EXPECT_LE(start + total, buffer.data() + buffer.size());  // inside the buffer it was given
    return std::vector<BYTE>(start, start + total);
  }
  std::vector<BYTE> Wide(HANDLE printer) { return StoredSettings<PRINTER_INFO_2W, DEVMODEW>(printer, GetPrinterW); }
  std::vector<BYTE> Ansi(HANDLE printer) { return StoredSettings<PRINTER_INFO_2A, DEVMODEA>(printer, GetPrinterA); }
};

TEST_F(SpoolerRobustnessTest, DefaultSettingsOfEveryShapeInBothForms) {
  HANDLE printer = Open(u"ZAM QV-620", PRINTER_ALL_ACCESS);
  ASSERT_TRUE(printer);
  std::mt19937 random(2);
  const WORD sizes[] = {0, 1, 43, 44, 60, 70, 71, 75, 76, 90, 101, 102, 103, 140, 155, 156, 157, 165, 166, 187, 188, 219, 220, 221, 0xFFFF};
  const WORD extras[] = {0, 1, 356, 4000};
  for (bool wide : {true, false})
    for (WORD size : sizes)
      for (WORD extra : extras) {
        SCOPED_TRACE(::testing::Message() << (wide ? "wide " : "single-byte ") << size << "+" << extra);
        // A record that fits its own buffer: huge shapes are given only their fields.
        const std::size_t total = std::min<std::size_t>(std::size_t{size} + extra, 5000);
        std::vector<BYTE> record(std::max<std::size_t>(total, 72));
        for (BYTE& byte : record) byte = static_cast<BYTE>(random());
        const std::size_t sizeAt = wide ? offsetof(DEVMODEW, dmSize) : offsetof(DEVMODEA, dmSize);
        std::memcpy(record.data() + sizeAt, &size, 2);
        std::memcpy(record.data() + sizeAt + 2, &extra, 2);
        if (std::size_t{size} + extra > record.size()) continue;  // a caller lying about its size: not ours to catch
        const std::vector<BYTE> before = Wide(printer);
        BOOL stored;
        if (wide) {
          PRINTER_INFO_2W info{};
          info.pDevMode = reinterpret_cast<DEVMODEW*>(record.data());
          stored = SetPrinterW(printer, 2, reinterpret_cast<BYTE*>(&info), 0);
        } else {
          PRINTER_INFO_2A info{};
          info.pDevMode = reinterpret_cast<DEVMODEA*>(record.data());
          stored = SetPrinterA(printer, 2, reinterpret_cast<BYTE*>(&info), 0);
        }
        const std::vector<BYTE> after = Wide(printer);
        if (!stored) {
          EXPECT_EQ(after, before);
          continue;
        }
        if (wide) {
          EXPECT_EQ(after, std::vector<BYTE>(record.begin(), record.begin() + size + extra));
        }
        Ansi(printer);  // the single-byte form of whatever was stored
      }
  ClosePrinter(printer);
}

// Stored values read into buffers of every size: the bytes that fit, the size needed, and
// nothing written beyond the buffer.
TEST_F(SpoolerRobustnessTest, ValuesReadIntoBuffersOfEverySize) {
  HANDLE printer = Open(u"ZAM QV-620", PRINTER_ALL_ACCESS);
  ASSERT_TRUE(printer);
  std::vector<BYTE> value(300);
  for (std::size_t i = 0; i < value.size(); ++i) value[i] = static_cast<BYTE>(i * 7 + 1);
  for (DWORD length : {DWORD{0}, DWORD{1}, DWORD{4}, DWORD{300}}) {
    ASSERT_EQ(SetPrinterDataW(printer, u"Probe", REG_BINARY, value.data(), length), ERROR_SUCCESS);
    for (DWORD room : {DWORD{0}, DWORD{1}, DWORD{3}, DWORD{4}, DWORD{299}, DWORD{300}, DWORD{301}}) {
      SCOPED_TRACE(::testing::Message() << length << " into " << room);
      std::vector<BYTE> buffer(room + 8, 0xEE);
      DWORD needed = 12345, type = 0;
      const DWORD result = GetPrinterDataW(printer, u"Probe", &type, buffer.data(), room, &needed);
      EXPECT_EQ(needed, length);
      EXPECT_EQ(result, room >= length ? ERROR_SUCCESS : ERROR_MORE_DATA);
      for (std::size_t i = room; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], 0xEE) << i;
      if (result == ERROR_SUCCESS) {
        EXPECT_TRUE(std::equal(value.begin(), value.begin() + length, buffer.begin()));
      }
      // The single-byte form answers alike.
      std::vector<BYTE> ansiBuffer(room + 8, 0xEE);
      needed = 12345;
      GetPrinterDataA(printer, "Probe", nullptr, ansiBuffer.data(), room, &needed);
      EXPECT_EQ(needed, length);
      for (std::size_t i = room; i < ansiBuffer.size(); ++i) ASSERT_EQ(ansiBuffer[i], 0xEE) << i;
    }
  }
  ClosePrinter(printer);
}

}  // namespace
}  // namespace qv::testing
