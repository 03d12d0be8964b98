// "登録" of the paper-information dialog: the printer's table and the defaults that select the
// paper are stored, the change is broadcast, and a store that fails leaves the stored table.
#include <sqlite3.h>

#include <cstring>

#include <gtest/gtest.h>

#include "common/paper_table.h"
#include "platform/spooler/spooler.h"
#include "platform/windows/windows.h"
#include "ui/paper_info_dialog.h"
#include "ui/printer_info.h"
#include "ui/tests/sheet_state_fixture.h"

namespace qv::ui {
namespace {

using testing::kOneHeadPrinter;
using testing::kTwoHeadPrinter;
using testing::PrinterHandle;
using testing::StoredValue;

constexpr std::size_t kVerticalOffset = 96;  // overall vertical adjustment in a record

class RegisterPaperTest : public testing::SheetStateFixture {
 protected:
  // Stores default job settings selecting a paper-size number, with that paper's copy.
  void StoreDefaults(SHORT paperSize) {
    JobSettings defaults = state().jobSettings;
    defaults.pub.dmPaperSize = paperSize;
    defaults.priv.paper = state().papers[paperSize - 257];
    PrinterHandle admin(GetParam());
    auto info = ReadPrinterInfo2(admin.get());
    ASSERT_TRUE(info);
    auto* printer = reinterpret_cast<PRINTER_INFO_2W*>(info->data());
    printer->pDevMode = &defaults.pub;
    ASSERT_TRUE(SetPrinterW(admin.get(), 2, info->data(), 0));
  }
  std::vector<BYTE> StoredDefaults() {
    PrinterHandle reader(GetParam());
    auto info = ReadPrinterInfo2(reader.get());
    const DEVMODEW* settings = info ? info->as<PRINTER_INFO_2W>()->pDevMode : nullptr;
    if (!settings) return {};
    const BYTE* bytes = reinterpret_cast<const BYTE*>(settings);
    return std::vector<BYTE>(bytes, bytes + settings->dmSize + settings->dmDriverExtra);
  }
  // "登録" with the overall vertical adjustment typed as −100 on the paper at index.
  void Register(int index) {
    state().selectedPaperIndex = index;
    state().jobSettings.priv.paper = state().papers[index];
    PaperInfoDialog dialog(state());
    PaperInfoEntries entries = dialog.entries();
    entries.texts[4075] = u"-100";
    EXPECT_FALSE(dialog.registerPaper(entries));
    EXPECT_EQ(state().jobSettings.priv.paper.verticalAdjustment, -100);
  }
  // The built-in table as stored, with record index's vertical adjustment −100 (0xFFFFFF9C).
  static std::vector<BYTE> BuiltInWithAdjustment(int index) {
    std::vector<BYTE> bytes = PaperTable::BuiltIn().toLabelData();
    const BYTE adjusted[4] = {0x9C, 0xFF, 0xFF, 0xFF};
    std::memcpy(bytes.data() + 4 + 160 * index + kVerticalOffset, adjusted, 4);
    return bytes;
  }
  std::unique_ptr<qv::windows::Window> listener_ = qv::windows::Window::Create(u"Listener", u"listener");
};

TEST_P(RegisterPaperTest, StoresTheTableAndTheDefaultsThatSelectThePaper) {
  StoreDefaults(259);
  std::vector<BYTE> defaultsBefore = StoredDefaults();
  ASSERT_EQ(defaultsBefore.size(), 576u);
  Register(2);

  PrinterHandle reader(GetParam());
  EXPECT_EQ(StoredValue(reader.get(), kLabelDataValue), BuiltInWithAdjustment(2));
  std::vector<BYTE> expected = defaultsBefore;
  const BYTE adjusted[4] = {0x9C, 0xFF, 0xFF, 0xFF};
  std::memcpy(expected.data() + 220 + 196 + kVerticalOffset, adjusted, 4);
  EXPECT_EQ(StoredDefaults(), expected);

  ASSERT_TRUE(listener_);
  auto message = listener_->take(2000);
  ASSERT_TRUE(message);
  EXPECT_EQ(message->message, WM_DEVMODECHANGE);
  EXPECT_EQ(message->text, GetParam());
  // The sheet's own table follows, so the page lists what was stored.
  EXPECT_EQ(state().papers[2].verticalAdjustment, -100);
}

TEST_P(RegisterPaperTest, DefaultsOfAnotherPaperAreLeftAloneAndNothingIsBroadcast) {
  StoreDefaults(257);
  const std::vector<BYTE> defaultsBefore = StoredDefaults();
  Register(2);
  PrinterHandle reader(GetParam());
  EXPECT_EQ(StoredValue(reader.get(), kLabelDataValue), BuiltInWithAdjustment(2));
  EXPECT_EQ(StoredDefaults(), defaultsBefore);
  ASSERT_TRUE(listener_);
  EXPECT_FALSE(listener_->take(100));
}

TEST_P(RegisterPaperTest, WorksFromASheetOpenedOnlyForPrinting) {
  open(GetParam(), nullptr, PRINTER_ACCESS_USE);
  StoreDefaults(260);
  Register(3);
  PrinterHandle reader(GetParam());
  EXPECT_EQ(StoredValue(reader.get(), kLabelDataValue), BuiltInWithAdjustment(3));
  EXPECT_EQ(StoredDefaults()[220 + 196 + kVerticalOffset], 0x9C);
}

TEST_P(RegisterPaperTest, AFailingStoreLeavesTheStoredTableAndKeepsTheJobsValues) {
  StoreDefaults(259);
  PrinterHandle admin(GetParam());
  const std::vector<BYTE> stored = BuiltInWithAdjustment(0);
  testing::StoreBinary(admin.get(), kLabelDataValue, stored);
  const std::vector<BYTE> defaultsBefore = StoredDefaults();

  // The store refuses every later write of the table, as a full disk would.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((store_.path() / "spooler.db").c_str(), &db), SQLITE_OK);
  const char* refuse =
      "CREATE TRIGGER refuse_insert BEFORE INSERT ON printer_values WHEN NEW.name = 'LabelData' "
      "BEGIN SELECT RAISE(ABORT, 'disk full'); END;"
      "CREATE TRIGGER refuse_update BEFORE UPDATE ON printer_values WHEN NEW.name = 'LabelData' "
      "BEGIN SELECT RAISE(ABORT, 'disk full'); END;";
  ASSERT_EQ(sqlite3_exec(db, refuse, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);

  Register(2);
  EXPECT_EQ(StoredValue(admin.get(), kLabelDataValue), stored);
  EXPECT_EQ(StoredDefaults(), defaultsBefore);
  ASSERT_TRUE(listener_);
  EXPECT_FALSE(listener_->take(100));
}

TEST_P(RegisterPaperTest, PapersAnotherProgramStoredSinceTheSheetOpenedStay) {
  // Another program adds a paper after the sheet read its table.
  PrinterHandle admin(GetParam());
  PaperTable grown = PaperTable::BuiltIn();
  PaperRecord added = grown.records()[0];
  std::memcpy(added.name, u"Added", sizeof(u"Added"));
  grown.records().push_back(added);
  testing::StoreBinary(admin.get(), kLabelDataValue, grown.toLabelData());
  Register(2);
  std::vector<BYTE> expected = grown.toLabelData();
  const BYTE adjusted[4] = {0x9C, 0xFF, 0xFF, 0xFF};
  std::memcpy(expected.data() + 4 + 160 * 2 + kVerticalOffset, adjusted, 4);
  EXPECT_EQ(StoredValue(admin.get(), kLabelDataValue), expected);
}

TEST_P(RegisterPaperTest, APrinterThatCannotBeOpenedEndsSilently) {
  {
    PrinterHandle admin(GetParam());
    ASSERT_TRUE(DeletePrinter(admin.get()));
  }
  Register(1);  // the job keeps the typed value, nothing else happens
  EXPECT_EQ(state().jobSettings.priv.paper.verticalAdjustment, -100);
}

INSTANTIATE_TEST_SUITE_P(Models, RegisterPaperTest, ::testing::Values(kTwoHeadPrinter, kOneHeadPrinter),
                         testing::ModelName);

}  // namespace
}  // namespace qv::ui
