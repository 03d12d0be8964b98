// The application object: command line, printer list and the table store with its capacity
// check, on both platform families.
#include "papers/paper_tool.h"

#include <gtest/gtest.h>

#include "papers/tests/tool_store_fixture.h"

namespace qv::papers {
namespace {

using testing::Paper;
using testing::ScopedEnv;
using testing::StoredValue;
using testing::ToolStoreTest;

// "P0", "P1", ...: built by appending (GCC 12 at -O3 misreads a literal + string as overlapping).
std::string PaperName(int number) { return std::string(1, 'P').append(std::to_string(number)); }

// The name begins after a quote followed by /P and stops one character before the end of the line,
// whatever that character is. That is why a missing closing quote costs the last letter, and why
// /P without a quote before it gives an empty name.
TEST(CommandLine, PrinterNameAfterQuotedSlashP) {
  struct Case {
    const char* line;
    const char* name;
  } cases[] = {
      {"qv620pap \"/PZAM QV-620\"", "ZAM QV-620"},
      {"\"/PMy printer on desk\"", "My printer on desk"},
      {"\"/PZAM QV-620", "ZAM QV-62"},  // no closing quote: the last character is lost
      {"qv620pap", ""},
      {"/PZAM", ""},
      {"\"/P", ""},
      {"x \"/PA\" \"/PB\"", "A\" \"/PB"},  // the first match takes the rest of the line
  };
  for (const Case& c : cases) EXPECT_EQ(PrinterNameFromCommandLine(c.line), c.name) << c.line;
  // The quotes are part of the argument here, so joining the two arguments must give back the
  // first line of the table above.
  const char* argv[] = {"qv620pap", "\"/PZAM QV-620\""};
  EXPECT_EQ(PrinterNameFromCommandLine(CommandLineOf(2, argv)), "ZAM QV-620");
}

TEST(Platform, NtAnd98MeAreSupported) {
  {
    // The inner block ends the override before the next one starts, so each family is asked for
    // with its own value only.
    ScopedEnv env("QV620_PLATFORM", "win98");
    EXPECT_EQ(SupportedPlatform(), PlatformFamily::Win9x);
  }
  {
    ScopedEnv env("QV620_PLATFORM", "winme");
    EXPECT_EQ(SupportedPlatform(), PlatformFamily::Win9x);
  }
  ::unsetenv("QV620_PLATFORM");
  // The variable is removed first, so a value inherited from the shell that runs the tests cannot
  // decide the default.
  EXPECT_EQ(SupportedPlatform(), PlatformFamily::Nt);
}

TEST_F(ToolStoreTest, PrintersOfBothModelsRequestedOneSelected) {
  ASSERT_TRUE(tool.enumeratePrinters("ZAM QV-610"));
  ASSERT_EQ(tool.printers().size(), 2u);
  EXPECT_EQ(tool.printerName(), "ZAM QV-610");
  EXPECT_EQ(tool.form(), HeadForm::OneHead);
  // The requested text is a prefix of both printer names, so this also shows that a prefix does
  // not count as a match.
  ASSERT_TRUE(tool.enumeratePrinters("ZAM QV-6"));  // no exact match: the first
  EXPECT_EQ(tool.currentPrinter(), 0);
  // The model is checked by name and not by position, because the test does not rely on the order
  // in which the printers are listed.
  for (const Printer& printer : tool.printers())
    EXPECT_EQ(printer.model, printer.name == "ZAM QV-610" ? PrinterModel::OneHead : PrinterModel::TwoHead);
}

TEST_F(ToolStoreTest, NtStoreWritesCountAndRecords) {
  UseTable({Paper("A", 55), Paper("B", 100)});
  ASSERT_TRUE(tool.storeTable(false, -1));
  // The count takes four bytes, low byte first, and the records follow exactly as they lie in
  // memory: 4 + 2 × 160 = 324 bytes.
  std::vector<BYTE> expected = {2, 0, 0, 0};
  for (const PaperRecord& r : {Paper("A", 55), Paper("B", 100)}) {
    const BYTE* bytes = reinterpret_cast<const BYTE*>(&r);
    expected.insert(expected.end(), bytes, bytes + 160);
  }
  EXPECT_EQ(LabelData(), expected);
  EXPECT_TRUE(box.shown.empty());
}

// In this form the count is a value of its own, so the table has no header and its first record
// starts at byte 0.
TEST_F(ToolStoreTest, Win9xStoreWritesEntryLabelCountAnd112ByteRecords) {
  UseTable({Paper("A", 55, PlatformFamily::Win9x), Paper("B", 100, PlatformFamily::Win9x)}, PlatformFamily::Win9x);
  ASSERT_TRUE(tool.storeTable(false, -1));
  DWORD type = 0;
  EXPECT_EQ(StoredValue(kPrinter, "EntryLabelCount", &type), (std::vector<BYTE>{2, 0, 0, 0}));
  EXPECT_EQ(type, REG_DWORD);
  std::vector<BYTE> expected(224, 0);
  for (int i = 0; i < 2; ++i) {
    BYTE* r = expected.data() + 112 * i;
    r[2] = static_cast<BYTE>('A' + i);
    WORD width = i == 0 ? 550 : 1000;
    // Widths are stored in tenths of a millimetre, low byte first: 55 mm is 55000 in memory and
    // 550 here, which is 0x0226, so byte 66 is 0x26 and byte 67 is 0x02.
    r[66] = width & 0xFF, r[67] = width >> 8;
    r[68] = 1500 & 0xFF, r[69] = 1500 >> 8;
    r[78] = 4;  // paper type
    r[96] = 1;  // option bits
    r[98] = 1;  // white text
  }
  EXPECT_EQ(LabelData(), expected);
}

TEST_F(ToolStoreTest, Win9xLoadConvertsThe112ByteRecords) {
  // As many papers as the driver names (it offers its 13 built-in ones for this form).
  std::vector<PaperRecord> papers;
  for (int i = 0; i < 13; ++i) papers.push_back(Paper(PaperName(i), 50 + i, PlatformFamily::Win9x));
  // A negative value in one record shows that the sign survives the way into the short record and
  // back.
  papers[5].head2SupplyVoltage = -50;
  UseTable(papers, PlatformFamily::Win9x);
  ASSERT_TRUE(tool.storeTable(false, -1));
  // Emptying the table in memory makes sure that the papers compared below come from the load and
  // are not left over from the store.
  tool.replacePapers({});
  ASSERT_TRUE(tool.loadPapers(false));
  ASSERT_EQ(tool.paperCount(), 13);
  // Comparing all 160 bytes also covers fields no test names. It works because the helper zeroes a
  // record before filling it, and because whole millimetres lose nothing when stored as tenths.
  for (int i = 0; i < 13; ++i) EXPECT_EQ(std::memcmp(&tool.paper(i).record, &papers[i], 160), 0) << i;
}

// The stored value has 2084 bytes, enough for 18 short records, so it is not too short to pass for
// 13 of them. The load must still refuse it.
TEST_F(ToolStoreTest, Win9xNeverReadsAnNtFormTableAsRecords) {
  std::vector<PaperRecord> papers;
  for (int i = 0; i < 13; ++i) papers.push_back(Paper(PaperName(i), 60));
  UseTable(papers);
  ASSERT_TRUE(tool.storeTable(false, -1));  // 4 + 160 × 13 bytes
  // Only the tool's platform changes; the stored value keeps the form the line above wrote.
  tool.platform = PlatformFamily::Win9x;
  EXPECT_FALSE(tool.loadPapers(false));
  // The same load now succeeds with the built-in papers in place of the unreadable table: 55000
  // below is the built-in 55 mm, not the 60 mm that was stored.
  tool.builtInWhenUnstored = true;
  ASSERT_TRUE(tool.loadPapers(false));
  ASSERT_EQ(tool.paperCount(), 13);
  EXPECT_EQ(NameOfRecord(tool.paper(0).record, PlatformFamily::Win9x), "\x96\xBC\x8E\x68\x82\x53\x8D\x86(55 x 91)");
  EXPECT_EQ(tool.paper(0).record.width, 55000);
}

TEST_F(ToolStoreTest, Win9xLoadReadsTheWholeRecordsOfAPartlyKeptValue) {
  // What a refused store leaves on 98/Me: whole 112-byte records, then part of one more.
  std::vector<BYTE> value(112 * 13 + 5, 0);
  for (int i = 0; i < 13; ++i) {
    BYTE* r = value.data() + 112 * i;
    r[2] = static_cast<BYTE>('a' + i);
    r[66] = 0x58, r[67] = 0x02;    // 600 tenths
    r[68] = 0xDC, r[69] = 0x05;    // 1500 tenths
    r[110] = 0xFE, r[111] = 0xFF;  // Head 2 supply voltage −2
  }
  // This names the incomplete fourteenth record, so it would show up as a paper "z" if the five
  // leftover bytes were taken for a record.
  value[112 * 13 + 2] = 'z';
  tool.platform = PlatformFamily::Win9x;
  ASSERT_TRUE(tool.enumeratePrinters(kPrinter));
  // The value is written directly, since storing through the tool would produce whole records
  // only.
  ASSERT_TRUE(testing::StoreValue(kPrinter, "LabelData", REG_BINARY, value));
  ASSERT_TRUE(tool.loadPapers(false));
  ASSERT_EQ(tool.paperCount(), 13);  // the driver names 13 papers
  for (int i = 0; i < 13; ++i) {
    const PaperRecord& record = tool.paper(i).record;
    // The first two bytes of the stored records are zero, so the size of 160 has to be filled in
    // by the conversion.
    EXPECT_EQ(record.recordSize, 160u) << i;
    EXPECT_EQ(NameOfRecord(record, PlatformFamily::Win9x), std::string(1, static_cast<char>('a' + i))) << i;
    EXPECT_EQ(record.width, 60000) << i;
    EXPECT_EQ(record.length, 150000) << i;
    EXPECT_EQ(record.head2SupplyVoltage, -2) << i;
  }
}

// Each limit cuts inside a record: for NT, 8021 bytes hold the count, 50 whole records and 17
// bytes of the next; for 98/Me, 3365 bytes hold 30 records and 5 bytes. With 120 papers the table
// is large enough for the check to run, unlike the 99 papers of the next test.
TEST_F(ToolStoreTest, CapacityCheckKeepsThePapersTheStoreKept) {
  struct Case {
    PlatformFamily family;
    std::size_t keptBytes;
    std::size_t keptPapers;
  } cases[] = {
      {PlatformFamily::Nt, 4 + 160 * 50 + 17, 50},
      {PlatformFamily::Win9x, 112 * 30 + 5, 30},
  };
  for (const Case& c : cases) {
    std::vector<PaperRecord> papers;
    for (int i = 0; i < 120; ++i) papers.push_back(Paper(PaperName(i), 60, c.family));
    UseTable(papers, c.family);
    // Paper 110 is beyond what either limit keeps, so the selection has to move; on NT it ends on
    // the last kept paper, index 49.
    tool.setCurrentPaper(110);
    // The box is shared by both cases, so the first case's message must go before the second is
    // counted.
    box.shown.clear();
    {
      ScopedEnv truncate("QV620_TEST_TRUNCATE_VALUES", std::to_string(c.keptBytes));
      // The store reports success even though papers were lost; the message box is what tells the
      // user.
      ASSERT_TRUE(tool.storeTable(false, -1));
    }
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].text, "用紙の登録に失敗しました。");
    if (c.family == PlatformFamily::Nt) {
      // Read back through the driver, which now offers the papers that were kept.
      EXPECT_EQ(tool.paperCount(), static_cast<int>(c.keptPapers));
      EXPECT_EQ(tool.currentPaper(), static_cast<int>(c.keptPapers) - 1);
      std::vector<BYTE> stored = LabelData();
      // The partial record is gone: the value is 4 + 160 × 50 = 8004 bytes, not the 8021 the limit
      // let through.
      ASSERT_EQ(stored.size(), 4 + 160 * c.keptPapers);
      EXPECT_EQ(stored[0], c.keptPapers);
    } else {
      EXPECT_EQ(StoredValue(kPrinter, "EntryLabelCount"),
                (std::vector<BYTE>{static_cast<BYTE>(c.keptPapers), 0, 0, 0}));
    }
  }
}

TEST_F(ToolStoreTest, NinetyNinePapersNeedNoCheck) {
  std::vector<PaperRecord> papers;
  for (int i = 0; i < 99; ++i) papers.push_back(Paper(PaperName(i), 60));
  UseTable(papers);
  // The limit leaves room for the count and a single record, so a check would have found papers
  // missing. The silent success shows that none was made.
  ScopedEnv truncate("QV620_TEST_TRUNCATE_VALUES", "164");
  ASSERT_TRUE(tool.storeTable(false, -1));
  EXPECT_TRUE(box.shown.empty());
}

// A failed store must leave the papers in memory, or the user's work would be lost with the
// printer.
TEST_F(ToolStoreTest, StoreWithoutAPrinterFails) {
  UseTable({Paper("A", 55)});
  LoseCurrentPrinter();
  EXPECT_FALSE(tool.storeTable(true, 0));
  EXPECT_EQ(tool.paperCount(), 1);
}

TEST_F(ToolStoreTest, StartUpSelectsTheNamedPrinterAndItsDefaultPaper) {
  // A table stored for the one-head printer; its default settings select the first paper.
  tool.platform = PlatformFamily::Nt;
  ASSERT_TRUE(tool.enumeratePrinters("ZAM QV-610"));
  tool.replacePapers({{Paper("A", 55), "A"}, {Paper("B", 60), "B"}});
  ASSERT_TRUE(tool.storeTable(false, -1));

  // A second tool with its own message box shares nothing in memory with the first, so the papers
  // it shows can only have come from the store.
  testing::RecordingMessageBox otherBox;
  PaperTool started(otherBox);
  ASSERT_TRUE(started.startUp("qv620pap.exe \"/PZAM QV-610\""));
  EXPECT_EQ(started.printerName(), "ZAM QV-610");
  EXPECT_EQ(started.form(), HeadForm::OneHead);
  EXPECT_EQ(started.paperNames(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(started.paperCount(), 2);
  EXPECT_EQ(started.currentPaper(), 0);
  EXPECT_TRUE(otherBox.shown.empty());
}

}  // namespace
}  // namespace qv::papers
