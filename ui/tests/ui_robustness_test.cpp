// The interface library on hostile input: stored values set by hand, job settings from
// applications of every shape, description files edited by hand. Queries never crash and never
// change what is stored.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "common/job_settings.h"
#include "common/paper_table.h"
#include "ui/description_cache.h"
#include "ui/entry_points.h"
#include "ui/tests/ui_test_support.h"

namespace qv::ui {
namespace {

using testing::kTwoHeadPrinter;
using testing::PrinterHandle;
using testing::StoredValue;

// Feeds the library's entry points scrambled, truncated and extreme data, and checks that answers
// agree with each other and that the store stays as it was. The fixture opens one printer in a
// temporary store; its helpers push one settings record, or null, through capabilities, print
// queries, copying and conversion. The query tests compare a Snapshot taken before the calls with
// one taken after, while the event test compares just the paper table. The random tests use
// constant seeds, so a failing round can be repeated.
constexpr const char16_t* kValueNames[] = {u"LabelData", u"PrinterData", u"PrinterDataSize", u"PrinterHT",
                                           u"EntryLabelCount"};
// Zero, small values on both sides of it, and the ends of the signed 16-bit and 32-bit ranges,
// where sign and overflow mistakes show.
constexpr LONG kExtremes[] = {0, 1, -1, 100, -100, 101, 255, 9999, 0x7FFF, -0x8000, INT_MAX, INT_MIN};

// Everything a query could damage: the stored values and the stored default job settings.
struct Snapshot {
  // A missing value stays distinct from an empty one, so a query that created or deleted a value
  // would show as a difference.
  std::vector<std::optional<std::vector<BYTE>>> values;
  std::vector<BYTE> defaults;
  bool operator==(const Snapshot&) const = default;
};

Snapshot Take(HANDLE printer) {
  Snapshot snapshot;
  for (const char16_t* name : kValueNames) snapshot.values.push_back(StoredValue(printer, name));
  DWORD needed = 0;
  // The first call only asks for the size. If it stays 0 or the second call fails, the defaults
  // remain empty in the snapshot.
  GetPrinterW(printer, 2, nullptr, 0, &needed);
  std::vector<BYTE> buffer(needed);
  if (needed && GetPrinterW(printer, 2, buffer.data(), needed, &needed)) {
    const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
    if (info->pDevMode) {
      const auto* bytes = reinterpret_cast<const BYTE*>(info->pDevMode);
      // The length comes from the record itself, 220 + 356 = 576 bytes for the library's own
      // shape, so the stored sizes must be true.
      snapshot.defaults.assign(bytes, bytes + info->pDevMode->dmSize + info->pDevMode->dmDriverExtra);
    }
  }
  return snapshot;
}

class UiRobustnessTest : public ::testing::Test {
 protected:
  // The entry points take a writable pointer, but the text is a constant and must not be written
  // through it.
  LPWSTR name() { return const_cast<LPWSTR>(kTwoHeadPrinter); }

  // Every capability, first for its count, then into a buffer of that many generous slots.
  void AskEverything(DEVMODEW* settings) {
    for (WORD capability = 0; capability <= 20; ++capability) {
      const DWORD count = DrvDeviceCapabilities(printer_.get(), name(), capability, nullptr, settings);
      // 0xFFFFFFFF is the failure answer, -1. The upper limit skips answers that are packed values
      // rather than counts and keeps the buffer below 13 MB.
      if (count == 0xFFFFFFFF || count > 100000) continue;
      // A slot of 128 bytes holds a wide paper name of 64 units. The extra slot keeps the buffer
      // from being empty when the count is 0.
      std::vector<BYTE> buffer((count + 1) * 128);
      EXPECT_EQ(DrvDeviceCapabilities(printer_.get(), name(), capability, buffer.data(), settings), count) << capability;
    }
  }

  // The answer with room for the whole reason, then into reason buffers of exactly 0, 1 and 5
  // units (null for none), which the reason must not run past.
  void QueryPrint(DEVMODEW* settings) {
    // The buffer starts zeroed, so a first unit other than zero proves that a refusal wrote its
    // reason.
    std::vector<char16_t> reason(256);
    DEVQUERYPRINT_INFO info{sizeof(DEVQUERYPRINT_INFO), 1, printer_.get(), settings, reason.data(),
                            static_cast<DWORD>(reason.size()), 0};
    const BOOL printable = DevQueryPrintEx(&info);
    if (!printable) {
      EXPECT_NE(reason[0], u'\0');
    }
    for (DWORD room : {DWORD{0}, DWORD{1}, DWORD{5}}) {
      std::vector<char16_t> small(room);
      DEVQUERYPRINT_INFO cut{sizeof(DEVQUERYPRINT_INFO), 1, printer_.get(), settings, room ? small.data() : nullptr, room, 0};
      // The verdict must not depend on how much of the reason fits.
      EXPECT_EQ(DevQueryPrintEx(&cut), printable) << room;
    }
  }

  // Copying through the document properties and every conversion mode into room of any size.
  void CopyAndConvert(DEVMODEW* settings) {
    JobSettings out{};
    DrvDocumentProperties(nullptr, printer_.get(), name(), &out.pub, settings, DM_OUT_BUFFER | DM_IN_BUFFER);
    for (DWORD mode : {CDM_CONVERT, CDM_CONVERT351, CDM_DRIVER_DEFAULT}) {
      for (LONG room : {LONG{0}, LONG{100}, LONG{252}, LONG{576}}) {
        std::vector<BYTE> output(static_cast<std::size_t>(room) + 1);
        auto* record = reinterpret_cast<DEVMODEW*>(output.data());
        // dmSize and dmDriverExtra lie before dmFields, at offset 72, so a smaller room could not
        // hold them. Room 100 gets sizes 100 and 0, room 252 gets 220 and 32, and room 576 gets
        // 220 and 356.
        if (room >= static_cast<LONG>(offsetof(DEVMODEW, dmFields))) {  // a shape for the output
          const JobSettings defaults = Defaults();
          std::memcpy(output.data(), &defaults, std::min<std::size_t>(static_cast<std::size_t>(room), sizeof defaults));
          record->dmSize = static_cast<WORD>(std::min<LONG>(room, 220));
          record->dmDriverExtra = static_cast<WORD>(std::max<LONG>(0, std::min<LONG>(room - 220, 356)));
        }
        // The call takes the room through a pointer and may change it, so each call gets its own
        // copy.
        LONG size = room;
        DrvConvertDevMode(name(), settings, room ? record : nullptr, &size, mode);
      }
    }
  }

  JobSettings Defaults() {
    JobSettings settings{};
    DrvDocumentProperties(nullptr, printer_.get(), name(), &settings.pub, nullptr, DM_OUT_BUFFER);
    return settings;
  }

  // The result is not checked. A refused record leaves the earlier defaults in place, and the
  // caller's snapshot, taken afterwards, holds whichever is stored.
  void StoreDefaults(const std::vector<BYTE>& record) {
    PRINTER_INFO_2W info{};
    info.pDevMode = reinterpret_cast<DEVMODEW*>(const_cast<BYTE*>(record.data()));
    SetPrinterW(printer_.get(), 2, reinterpret_cast<BYTE*>(&info), 0);
  }

  // Declared before the handle, so the store exists when the printer is opened and is destroyed
  // after it is closed.
  qv::testing::TempStore store_{qv::testing::PrinterEvents::kRun};
  PrinterHandle printer_{kTwoHeadPrinter};
};

// Scrambled job settings of every shape from an application, against the shipped printer.
TEST_F(UiRobustnessTest, JobSettingsOfEveryShapeAndValue) {
  ASSERT_NE(printer_.get(), nullptr);
  const JobSettings defaults = Defaults();
  ASSERT_EQ(defaults.pub.dmSize, 220);
  const Snapshot before = Take(printer_.get());
  std::mt19937 random(6200);
  // The sizes include 0 and step one byte past the library's own 220 and to both sides of its
  // private 356.
  const WORD publicSizes[] = {0, 72, 187, 188, 212, 220, 221, 400};
  const WORD privateSizes[] = {0, 32, 196, 355, 356, 357, 800};
  for (int i = 0; i < 40; ++i) {
    SCOPED_TRACE(i);
    const WORD publicSize = publicSizes[random() % std::size(publicSizes)];
    const WORD privateSize = privateSizes[random() % std::size(privateSizes)];
    // Even when both sizes are 0 the buffer reaches dmFields, because the two size fields are
    // written below. Otherwise it is exactly as long as the record claims.
    std::vector<BYTE> bytes(std::max<std::size_t>(publicSize + privateSize, offsetof(DEVMODEW, dmFields)));
    for (BYTE& byte : bytes) byte = static_cast<BYTE>(random());
    if (random() % 4) {  // mostly our own record with scrambled fields
      std::memcpy(bytes.data(), &defaults.pub, std::min<std::size_t>(publicSize, 220));
      std::memcpy(bytes.data() + publicSize, &defaults.priv, std::min<std::size_t>(privateSize, 356));
      for (int field = 0; field < 6; ++field) {
        // Picks a whole 4-byte slot. With 220 + 355 = 575 bytes there are 143 slots, the last at
        // offset 568.
        const std::size_t at = (random() % (bytes.size() / 4)) * 4;
        const LONG value = kExtremes[random() % std::size(kExtremes)];
        std::memcpy(bytes.data() + at, &value, std::min<std::size_t>(4, bytes.size() - at));
      }
    }
    auto* record = reinterpret_cast<DEVMODEW*>(bytes.data());
    // The sizes are set last, since the random bytes and the scrambled fields may have overwritten
    // them and they must describe the real buffer.
    record->dmSize = publicSize;
    record->dmDriverExtra = privateSize;
    AskEverything(record);
    QueryPrint(record);
    CopyAndConvert(record);
  }
  EXPECT_TRUE(Take(printer_.get()) == before);
}

// Stored values and stored default job settings set by hand; every query still answers and
// leaves them as they were.
TEST_F(UiRobustnessTest, HostileStoredValuesAreOnlyRead) {
  ASSERT_NE(printer_.get(), nullptr);
  const JobSettings defaults = Defaults();
  std::mt19937 random(610);
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    std::vector<PaperRecord> papers(1 + random() % 3, BuiltInPaper(static_cast<int>(random() % kBuiltInPaperCount)));
    for (PaperRecord& paper : papers) {
      // Treats the 23 LONGs from width on as one array, which relies on their lying together
      // without gaps in PaperRecord.
      auto* fields = reinterpret_cast<LONG*>(&paper.width);
      for (int f = 0; f < 23; ++f)
        if (random() % 3 == 0) fields[f] = kExtremes[random() % std::size(kExtremes)];
      if (random() % 2)
        for (WCHAR& unit : paper.name) unit = static_cast<WCHAR>(random());
    }
    std::vector<BYTE> table = PaperTable(papers).toLabelData();
    if (random() % 2) {
      // The count no longer has to match the one to three records behind it; -1, for instance, is
      // stored as 0xFFFFFFFF.
      const DWORD count = static_cast<DWORD>(kExtremes[random() % std::size(kExtremes)]);
      std::memcpy(table.data(), &count, 4);
    }
    // Cutting comes after the count is written, so that copy stays in bounds. The cut may fall
    // inside a record, inside the count, or leave nothing.
    if (random() % 4 == 0) table.resize(random() % table.size());
    testing::StoreBinary(printer_.get(), u"LabelData", table);
    std::vector<BYTE> record(random() % 70);
    for (BYTE& byte : record) byte = static_cast<BYTE>(random());
    testing::StoreBinary(printer_.get(), u"PrinterData", record);
    testing::StoreDword(printer_.get(), u"PrinterDataSize",
                        random() % 2 ? static_cast<DWORD>(record.size()) : static_cast<DWORD>(random()));
    testing::StoreDword(printer_.get(), u"PrinterHT", static_cast<DWORD>(random()));

    std::vector<BYTE> stored(220 + 356);
    std::memcpy(stored.data(), &defaults, stored.size());
    for (int field = 0; field < 8; ++field) {
      // Offsets start at 72, behind dmSize and dmDriverExtra, so Take can still rely on them. The
      // 126 slots end with the one at 572.
      const std::size_t at = 72 + (random() % ((stored.size() - 72) / 4)) * 4;
      const LONG value = kExtremes[random() % std::size(kExtremes)];
      std::memcpy(stored.data() + at, &value, 4);
    }
    StoreDefaults(stored);

    const Snapshot before = Take(printer_.get());
    AskEverything(nullptr);
    QueryPrint(nullptr);
    CopyAndConvert(nullptr);
    JobSettings fromStore{};
    DrvDocumentProperties(nullptr, printer_.get(), name(), &fromStore.pub,
                          reinterpret_cast<DEVMODEW*>(stored.data()), DM_OUT_BUFFER | DM_IN_BUFFER);
    EXPECT_TRUE(Take(printer_.get()) == before);
  }
}

// Printer events and the upgrade on hand-set stored values: they finish, and the paper table
// they do not own is left as it was.
TEST_F(UiRobustnessTest, EventsAndUpgradeOnHostileStoredValues) {
  ASSERT_NE(printer_.get(), nullptr);
  std::mt19937 random(1);
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    std::vector<BYTE> table(random() % 400);
    for (BYTE& byte : table) byte = static_cast<BYTE>(random());
    // Gives the first record the right size, 160 in little-endian order, while the count and the
    // remaining bytes stay random.
    if (table.size() >= 8) table[4] = 160, table[5] = table[6] = table[7] = 0;
    testing::StoreBinary(printer_.get(), u"LabelData", table);
    std::vector<BYTE> record(random() % 70);
    for (BYTE& byte : record) byte = static_cast<BYTE>(random());
    // These bytes read as 515 and 32, the opening of a regular record, so half of the long enough
    // records get past a check of their start.
    if (record.size() >= 4 && random() % 2) record[0] = 0x03, record[1] = 0x02, record[2] = 32, record[3] = 0;
    testing::StoreBinary(printer_.get(), u"PrinterData", record);
    testing::StoreDword(printer_.get(), u"PrinterDataSize", random() % 2 ? static_cast<DWORD>(random()) : 32);
    DRIVER_UPGRADE_INFO_1 upgrade{name(), nullptr};
    DrvUpgradePrinter(1, reinterpret_cast<LPBYTE>(&upgrade));
    DrvPrinterEvent(name(), PRINTER_EVENT_CACHE_REFRESH, 0, 0);
    EXPECT_EQ(StoredValue(printer_.get(), u"LabelData"), table);
    AskEverything(nullptr);
  }
}

// Description files edited by hand: resolutions of any size, no features, unknown model codes.
TEST_F(UiRobustnessTest, HostileDescriptionsAnswerEveryQuery) {
  // 40000 does not fit the signed 16-bit dmPrintQuality, and 99999999999 does not fit 32 bits.
  const char* const texts[] = {
      "*LanguageLevel: \"1\"\n*DefaultResolution: 2147483647dpi\n*Resolution 2147483647dpi: \"a\"\n",
      "*LanguageLevel: \"1\"\n*DefaultResolution: 40000dpi\n*Resolution 40000dpi: \"a\"\n*Resolution 99999999999dpi: \"b\"\n",
      "*LanguageLevel: \"1\"\n*DefaultResolution: 0dpi\n*Resolution 0dpi: \"a\"\n",
      "*LanguageLevel: \"99999999999\"\n*ColorDevice: False\n",
      "*LanguageLevel: \"2\"\n*DefaultInputSlot: X\n*InputSlot X/<FFFF81FF80A0FD>: \"a\"\n",
      "*LanguageLevel: \"1\"\n*Duplex DuplexNoTumble: \"d\"\n*Collate True: \"e\"\n",
  };
  ASSERT_NE(printer_.get(), nullptr);
  const std::filesystem::path file = store_.path() / "drivers" / "3" / "QV620.PPD";
  ASSERT_TRUE(std::filesystem::exists(file));
  DescriptionCache& cache = TheDescriptionCache();
  const HMODULE module = cache.module();
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // cache is attached again.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    // A cache file derived from the previous text could otherwise be used in place of the new one.
    std::filesystem::remove(DescriptionCachePath(file));
    cache.detach();  // the library reads the new file, not the one it holds
    cache.attach(module);
    const Snapshot before = Take(printer_.get());
    // Only one of them names an input slot: the answer shows the new file was read.
    EXPECT_EQ(DrvDeviceCapabilities(printer_.get(), name(), DC_BINS, nullptr, nullptr),
              std::string_view(text).find("InputSlot") != std::string_view::npos ? 1u : 0u);
    AskEverything(nullptr);
    QueryPrint(nullptr);
    CopyAndConvert(nullptr);
    JobSettings settings = Defaults();
    // No text above offers 600. The flag set below marks the quality as given, so it counts as the
    // job's choice.
    for (SHORT quality : {SHORT{-1}, SHORT{0}, SHORT{600}, SHORT{0x7FFF}}) {
      settings.pub.dmPrintQuality = quality;
      settings.pub.dmFields |= DM_PRINTQUALITY;
      AskEverything(&settings.pub);
      QueryPrint(&settings.pub);
    }
    EXPECT_TRUE(Take(printer_.get()) == before);
  }
  // The cache outlives this test, so it is emptied of what it read from the last text and attached
  // again for the tests that follow.
  cache.detach();
  cache.attach(module);
}

}  // namespace
}  // namespace qv::ui
