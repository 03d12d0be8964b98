// The table store brings the printer's default job settings up to date when they select the
// stored paper, and tells every window of the system.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/windows/windows.h"
#include "papers/tests/tool_store_fixture.h"

namespace qv::papers {
namespace {

using testing::Paper;
using testing::ToolStoreTest;

// Each test starts with four stored papers and default settings that select number 260, which is
// paper D at index 3. Storing index 3 therefore touches the defaults, while storing index 1 does
// not.
class DefaultsTest : public ToolStoreTest {
 protected:
  // Makes the printer's default job settings select paper-size number; false when the
  // driver cannot be asked for its settings.
  bool SelectDefaultPaper(int number) {
    char raw[] = "RAW";
    PRINTER_DEFAULTSA defaults{raw, nullptr, PRINTER_ALL_ACCESS};
    HANDLE printer = nullptr;
    if (!OpenPrinterA(kPrinter, &printer, &defaults)) return false;
    std::string name = kPrinter;
    // With mode 0 the call fills nothing in and returns the size of the settings, including the
    // driver's private part.
    LONG size = DocumentPropertiesA(nullptr, printer, name.data(), nullptr, nullptr, 0);
    bool done = false;
    if (size > 0) {
      // Eight-byte elements keep the structure aligned, and the size is rounded up: 220 bytes
      // would take 28 elements.
      std::vector<std::uint64_t> settings((size + 7) / 8);
      auto* devMode = reinterpret_cast<DEVMODEA*>(settings.data());
      if (DocumentPropertiesA(nullptr, printer, name.data(), devMode, nullptr, DM_OUT_BUFFER) >= 0) {
        devMode->dmPaperSize = static_cast<SHORT>(number);
        // The paper size counts only when its bit is set in the field mask.
        devMode->dmFields |= DM_PAPERSIZE;
        DWORD needed = 0;
        // This first call is meant to fail: it only reports how many bytes the second one needs.
        GetPrinterA(printer, 2, nullptr, 0, &needed);
        std::vector<std::uint64_t> info((needed + 7) / 8 + 1);
        if (GetPrinterA(printer, 2, reinterpret_cast<BYTE*>(info.data()), needed, &needed)) {
          // The pointer leads into the settings buffer, which must stay alive until SetPrinterA
          // has returned. The other members go back as they were read, because level 2 writes the
          // whole structure.
          reinterpret_cast<PRINTER_INFO_2A*>(info.data())->pDevMode = devMode;
          done = SetPrinterA(printer, 2, reinterpret_cast<BYTE*>(info.data()), 0) != 0;
        }
      }
    }
    ClosePrinter(printer);
    return done;
  }

  // The last 160 bytes of the stored default settings: their paper copy.
  std::vector<BYTE> DefaultPaperCopy() {
    // Any failure gives an empty result, so a comparison with a real record fails rather than
    // passing by accident.
    HANDLE printer = nullptr;
    if (!OpenPrinterW(u"ZAM QV-620", &printer, nullptr)) return {};
    DWORD needed = 0;
    GetPrinterW(printer, 2, nullptr, 0, &needed);
    std::vector<std::uint64_t> info((needed + 7) / 8 + 1);
    std::vector<BYTE> copy;
    if (GetPrinterW(printer, 2, reinterpret_cast<BYTE*>(info.data()), needed, &needed)) {
      const DEVMODEW* devMode = reinterpret_cast<PRINTER_INFO_2W*>(info.data())->pDevMode;
      // Without this check, stepping back 160 bytes could run out of the driver's private data
      // into the public part.
      if (devMode && devMode->dmDriverExtra >= 160) {
        // The private data follows directly after the public part, so the two sizes together give
        // the end of the settings.
        const BYTE* end = reinterpret_cast<const BYTE*>(devMode) + devMode->dmSize + devMode->dmDriverExtra;
        copy.assign(end - 160, end);
      }
    }
    ClosePrinter(printer);
    return copy;
  }

  // The listener is created last, so it cannot hear messages caused by the set-up itself, and what
  // a test takes from it comes from the test's own stores.
  void SetUp() override {
    UseTable({Paper("A", 55), Paper("B", 60), Paper("C", 70), Paper("D", 80)});
    ASSERT_TRUE(tool.storeTable(false, -1));
    if (!SelectDefaultPaper(260)) GTEST_SKIP() << "the driver's user-interface library does not answer";
    listener = windows::Window::Create(u"Listener", u"listener");
    ASSERT_TRUE(listener);
  }

  std::unique_ptr<windows::Window> listener;
};

TEST_F(DefaultsTest, StoringTheSelectedPaperUpdatesItsCopyAndBroadcasts) {
  // The change is made in memory only, so the defaults can match the record afterwards only if the
  // store copied it there.
  ChangeRecord(3, [](PaperRecord& r) { r.head2Density = 7, r.verticalAdjustment = -25; });
  ASSERT_TRUE(tool.storeTable(false, 3));
  const BYTE* record = reinterpret_cast<const BYTE*>(&tool.paper(3).record);
  EXPECT_EQ(DefaultPaperCopy(), std::vector<BYTE>(record, record + 160));
  auto message = listener->take(0);
  ASSERT_TRUE(message);
  EXPECT_EQ(message->message, WM_DEVMODECHANGE);
  EXPECT_EQ(message->text, u"ZAM QV-620");
}

TEST_F(DefaultsTest, On98MeTheCopyIsTheLast112BytesInTheSingleByteForm) {
  UseTable({Paper("A", 55, PlatformFamily::Win9x), Paper("B", 60, PlatformFamily::Win9x),
            Paper("C", 70, PlatformFamily::Win9x), Paper("D", 80, PlatformFamily::Win9x)},
           PlatformFamily::Win9x);
  ChangeRecord(3, [](PaperRecord& r) { r.head2Density = 7, r.verticalAdjustment = -25; });
  ASSERT_TRUE(tool.storeTable(false, 3));

  // Reserved 0, name "D", width 800 and length 1500 tenths, type 4, vertical −25, Head 2
  // density 7, option bits 1, white text 1.
  std::vector<BYTE> expected(112, 0);
  expected[2] = 'D';
  expected[66] = 0x20, expected[67] = 0x03;
  expected[68] = 0xDC, expected[69] = 0x05;
  expected[78] = 4;
  // Minus 25 as a 16-bit two's complement number is 0xFFE7, written low byte first.
  expected[80] = 0xE7, expected[81] = 0xFF;
  expected[94] = 7;
  expected[96] = 1;
  expected[98] = 1;
  std::vector<BYTE> copy = DefaultPaperCopy();
  ASSERT_EQ(copy.size(), 160u);
  // The helper returns 160 bytes but the short record fills only the last 112, so the first 48 are
  // skipped.
  EXPECT_EQ(std::vector<BYTE>(copy.begin() + 48, copy.end()), expected);
  auto message = listener->take(0);
  ASSERT_TRUE(message);
  EXPECT_EQ(message->message, WM_DEVMODECHANGE);
  EXPECT_EQ(message->text, u"ZAM QV-620");
}

TEST_F(DefaultsTest, AnotherPaperWithoutSizeChangeTellsNobody) {
  // The copy taken before the store is the reference: density 7 in paper B must not reach settings
  // that select D.
  std::vector<BYTE> before = DefaultPaperCopy();
  ChangeRecord(1, [](PaperRecord& r) { r.head2Density = 7; });
  ASSERT_TRUE(tool.storeTable(false, 1));
  EXPECT_EQ(DefaultPaperCopy(), before);
  EXPECT_FALSE(listener->take(0));
  // A size change is told even when the defaults select another paper.
  ASSERT_TRUE(tool.storeTable(true, 1));
  // The papers are the same as in the silent store above; only the first argument differs, so that
  // alone causes the message.
  auto message = listener->take(0);
  ASSERT_TRUE(message);
  EXPECT_EQ(message->message, WM_DEVMODECHANGE);
}

}  // namespace
}  // namespace qv::papers
