// Dispatch to the printer's user-interface library: printer events, DocumentProperties and
// DeviceCapabilities with their single-byte conversions, and the failures without a library.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <vector>

#include "platform/tests/spooler_fixture.h"

namespace qv::testing {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// The store is created with the stand-in library as every printer's user-interface library.
class FakeLibraryTest : public SpoolerTest {
 protected:
  explicit FakeLibraryTest(PrinterEvents events = PrinterEvents::kRun)
      : SpoolerTest(QV_FAKE_UI_DIR, events) {}
  std::filesystem::path logPath() const { return logDir_.path() / "calls.log"; }
  std::vector<std::string> Calls() const { return Lines(ReadFile(logPath())); }

 private:
  // Declared before log_, which takes its path from here. Both are set up after the base class and
  // before the test body, so events run by the body's first open reach the log.
  TempDir logDir_;
  ScopedEnv log_{"QV620_FAKE_UI_LOG", (logDir_.path() / "calls.log").string()};
};

// The same library, but the store is created quietly.
class NoEventsTest : public FakeLibraryTest {
 protected:
  NoEventsTest() : FakeLibraryTest(PrinterEvents::kSkip) {}
};

TEST_F(FakeLibraryTest, CreationInitialisesEachBuiltInPrinterOnce) {
  // This first use creates the store and runs the events for both printers, whichever one is
  // opened; the second open must add nothing to the log.
  ScopedPrinter printer(Open(u"ZAM QV-610"));
  { ScopedPrinter again(Open(u"ZAM QV-620")); }
  // For each printer the event comes first, then a call with mode 0 to ask for the size and one
  // with mode 2 (DM_OUT_BUFFER) to fetch the default settings.
  const std::vector<std::string> expected = {
      "event ZAM QV-620 3 opened", "documentproperties ZAM QV-620 0",
      "documentproperties ZAM QV-620 2", "event ZAM QV-610 3 opened",
      "documentproperties ZAM QV-610 0", "documentproperties ZAM QV-610 2"};
  EXPECT_EQ(Calls(), expected);
  // The handler's own write went through, and the driver's defaults became the printer's.
  DWORD value = 0, needed = 0;
  EXPECT_EQ(GetPrinterDataW(printer, u"Initialized", nullptr, reinterpret_cast<BYTE*>(&value), 4,
                            &needed),
            ERROR_SUCCESS);
  EXPECT_EQ(value, 1u);
  // The first call only measures; the second fills a buffer of that size.
  GetPrinterW(printer, 2, nullptr, 0, &needed);
  std::vector<BYTE> buffer(needed);
  ASSERT_TRUE(GetPrinterW(printer, 2, buffer.data(), needed, &needed));
  // The settings are reached through a pointer in the returned record, so buffer has to outlive
  // their use.
  const DEVMODEW* settings = reinterpret_cast<PRINTER_INFO_2W*>(buffer.data())->pDevMode;
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(settings->dmSize, sizeof(DEVMODEW));
  EXPECT_EQ(settings->dmDriverExtra, 8);
  EXPECT_EQ(std::u16string(settings->dmDeviceName), u"ZAM QV-610");
}

TEST_F(NoEventsTest, QuietStoreRunsNoEvents) {
  ScopedPrinter printer(Open(u"ZAM QV-620"));
  EXPECT_TRUE(Calls().empty());
  DWORD needed = 0;
  // The value is written only by the library's event handler, so its absence confirms that the
  // handler did not run.
  EXPECT_EQ(GetPrinterDataW(printer, u"Initialized", nullptr, nullptr, 0, &needed),
            ERROR_FILE_NOT_FOUND);
}

TEST_F(FakeLibraryTest, AddPrinterRunsTheInitialiseEventAfterCommitting) {
  { ScopedPrinter created(Open(u"ZAM QV-620")); }
  // Drops the lines logged while the store was created, so that the first line left belongs to
  // AddPrinterW.
  std::filesystem::remove(logPath());
  // Held in named strings because the record carries writable pointers to them, which must stay
  // valid during the call.
  std::u16string name = u"新しい QV", driver = u"ZAM QV-620", port = u"/dev/null";
  PRINTER_INFO_2W info{};
  info.pPrinterName = name.data();
  info.pDriverName = driver.data();
  info.pPortName = port.data();
  ScopedPrinter added(AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&info)));
  ASSERT_NE(added.get(), nullptr);
  ASSERT_FALSE(Calls().empty());
  // "opened" means the handler could open the new printer by name, so it was already stored when
  // the event ran.
  EXPECT_EQ(Calls().front(), "event 新しい QV 3 opened");
}

TEST_F(FakeLibraryTest, DocumentPropertiesSingleByteForm) {
  ScopedPrinter printer(Open(u"ZAM QV-620"));
  char device[] = "ZAM QV-620";
  const LONG size = DocumentPropertiesA(nullptr, printer, device, nullptr, nullptr, 0);
  // The library itself answers with the wide size, 220 + 8; the single-byte form must report 156
  // public bytes plus the same 8 private ones.
  EXPECT_EQ(size, 156 + 8);
  // Filled with a non-zero byte, so that a position the call leaves unwritten fails the comparison
  // with the zeros expected there.
  std::vector<BYTE> output(static_cast<std::size_t>(size), 0xCC);
  ASSERT_EQ(DocumentPropertiesA(nullptr, printer, device,
                                reinterpret_cast<DEVMODEA*>(output.data()), nullptr,
                                DM_OUT_BUFFER),
            1);
  std::vector<BYTE> expected(164, 0);
  std::memcpy(&expected[0], "ZAM QV-620", 10);
  // Little-endian words from offset 32: 9C 00 is the public size 156, 08 00 the private size, and
  // the last 01 01 is paper 257.
  const BYTE middle[] = {0x01, 0x04, 0x00, 0x00, 0x9C, 0x00, 0x08, 0x00,  // spec, version, sizes
                         0x03, 0x00, 0x01, 0x00,                          // fields 0x10003
                         0x01, 0x00, 0x01, 0x01};                         // portrait, paper 257
  std::memcpy(&expected[32], middle, sizeof middle);
  std::memcpy(&expected[70], "\x82\xCD\x82\xAA\x82\xAB", 6);
  // The private bytes follow the public part directly and must arrive unconverted.
  std::memcpy(&expected[156], "8140\x01\x02\x03\x04", 8);
  EXPECT_EQ(output, expected);

  // Input settings reach the library in the wide form.
  auto* input = reinterpret_cast<DEVMODEA*>(output.data());
  input->dmOrientation = DMORIENT_LANDSCAPE;
  std::vector<BYTE> merged(output.size());
  ASSERT_EQ(DocumentPropertiesA(nullptr, printer, device, reinterpret_cast<DEVMODEA*>(merged.data()),
                                input, DM_OUT_BUFFER | DM_IN_BUFFER),
            1);
  EXPECT_EQ(reinterpret_cast<DEVMODEA*>(merged.data())->dmOrientation, DMORIENT_LANDSCAPE);
  // Mode 10 is DM_OUT_BUFFER (2) plus DM_IN_BUFFER (8).
  EXPECT_EQ(Calls().back(), "documentproperties ZAM QV-620 10 input orientation 2");

  input->dmSize = 400;  // not a sane public size
  EXPECT_EQ(DocumentPropertiesA(nullptr, printer, device, input, input,
                                DM_OUT_BUFFER | DM_IN_BUFFER),
            -1);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(FakeLibraryTest, DeviceCapabilitiesSingleByteNamesInFixedCells) {
  EXPECT_EQ(DeviceCapabilitiesA("ZAM QV-620", nullptr, DC_PAPERNAMES, nullptr, nullptr), 2);
  // Two cells of 64 bytes, filled with x so that the padding after each name is shown to be
  // zeroed.
  std::vector<char> names(2 * 64, 'x');
  ASSERT_EQ(DeviceCapabilitiesA("ZAM QV-620", nullptr, DC_PAPERNAMES, names.data(), nullptr), 2);
  std::vector<char> expected(2 * 64, 0);
  std::memcpy(&expected[0], "\x82\xCD\x82\xAA\x82\xAB", 6);
  // Six wide characters become eight bytes: the half-width ones and the hyphen take one each, the
  // two kanji two each.
  std::memcpy(&expected[64], "\xBA\xCB\xDF-\x97\x70\x8E\x86", 8);
  EXPECT_EQ(names, expected);

  std::vector<char> bins(24, 'x');
  ASSERT_EQ(DeviceCapabilitiesA("ZAM QV-620", nullptr, DC_BINNAMES, bins.data(), nullptr), 1);
  std::vector<char> expectedBins(24, 0);
  std::memcpy(&expectedBins[0], "\x8E\xA9\x93\xAE\x8B\x8B\x8E\x86", 8);
  EXPECT_EQ(bins, expectedBins);

  // The library answers 220 to both forms; the single-byte one has to replace that with the size
  // of its own structure.
  EXPECT_EQ(DeviceCapabilitiesA("ZAM QV-620", nullptr, DC_SIZE, nullptr, nullptr), 156);
  EXPECT_EQ(DeviceCapabilitiesW(u"ZAM QV-620", nullptr, DC_SIZE, nullptr, nullptr), 220);
  // Paper numbers are words, not text, so they pass through the character pointer without
  // conversion.
  WORD papers[2] = {};
  EXPECT_EQ(DeviceCapabilitiesA("ZAM QV-610", nullptr, DC_PAPERS,
                                reinterpret_cast<LPSTR>(papers), nullptr),
            2);
  EXPECT_EQ(papers[1], 258);

  EXPECT_EQ(DeviceCapabilitiesA("ZAM QV-999", nullptr, DC_PAPERNAMES, nullptr, nullptr), -1);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
}

using NoLibraryTest = SpoolerTest;

TEST_F(NoLibraryTest, DispatchFailsWithoutTheLibraryOrItsEntryPoints) {
  ScopedPrinter printer(Open(u"ZAM QV-620"));
  EXPECT_EQ(DocumentPropertiesW(nullptr, printer, nullptr, nullptr, nullptr, 0), -1);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  EXPECT_EQ(DeviceCapabilitiesW(u"ZAM QV-620", nullptr, DC_PAPERNAMES, nullptr, nullptr), -1);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);

  // A library that exports none of the entry points.
  std::string platformLibrary;
  {
    // With the variable removed, LibraryDirectory falls back to its default; the test's own value
    // returns at the end of this block.
    ScopedEnv unset("QV620_LIBDIR", nullptr);
    platformLibrary = qv::spooler::LibraryDirectory() + "/libqv620platform.so";
  }
  // From here a library file exists under the expected name but lacks the entry points, so the
  // error changes. The earlier failure to find it must not have been remembered.
  std::filesystem::create_symlink(platformLibrary, libs() / "libqv620ui.so");
  char device[] = "ZAM QV-620";
  EXPECT_EQ(DocumentPropertiesA(nullptr, printer, device, nullptr, nullptr, 0), -1);
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  EXPECT_EQ(DeviceCapabilitiesA("ZAM QV-620", nullptr, DC_PAPERNAMES, nullptr, nullptr), -1);
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  int notAHandle = 0;
  EXPECT_EQ(DocumentPropertiesW(nullptr, &notAHandle, nullptr, nullptr, nullptr, 0), -1);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

}  // namespace
}  // namespace qv::testing
