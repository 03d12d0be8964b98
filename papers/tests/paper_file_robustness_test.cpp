// Paper files and stored tables damaged at random: a file is imported whole or refused with
// its message and the stored table untouched; hand-set 98/Me values load or are refused.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <random>

#include "common/paper_table.h"
#include "platform/testing/random_seeds.h"
#include "papers/legacy_paper_record.h"
#include "papers/paper_file.h"
#include "papers/tests/tool_store_fixture.h"
#include "papers/tool_texts.h"

namespace qv::papers {
namespace {

using qv::testing::RobustnessSeeds;
using qv::testing::SeedTrace;
using testing::Paper;
using testing::ToolStoreTest;

constexpr LONG kExtremes[] = {0, 1, -1, 160, 0x7FFF, -0x8000, INT_MAX, INT_MIN};

std::vector<BYTE> Mutate(std::vector<BYTE> bytes, std::mt19937& random) {
  const int edits = 1 + static_cast<int>(random() % 3);
  for (int e = 0; e < edits && !bytes.empty(); ++e) {
    const std::size_t at = random() % bytes.size();
    switch (random() % 5) {
      case 0: bytes[at] = static_cast<BYTE>(random()); break;
      case 1: bytes.resize(at); break;
      case 2: bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), 1 + random() % 200, static_cast<BYTE>(random())); break;
      case 3: {  // a count of any size over the count field
        const DWORD count = static_cast<DWORD>(kExtremes[random() % std::size(kExtremes)]);
        for (int i = 0; i < 4 && kPaperFileCountOffset + i < bytes.size(); ++i)
          bytes[kPaperFileCountOffset + i] = static_cast<BYTE>(count >> (8 * i));
        break;
      }
      case 4: bytes[at] = 0; break;
    }
  }
  return bytes;
}

// Every mutation of files of both families parses into whole records of the running family
// or into one of the two refusals.
TEST(PaperFileRobustness, MutatedFilesParseWholeOrAreRefused) {
  const std::vector<PaperRecord> nt = {Paper("A", 55), Paper("B", 60), Paper("C", 120)};
  const std::vector<PaperRecord> legacy = {Paper("A", 55, PlatformFamily::Win9x), Paper("B", 90, PlatformFamily::Win9x)};
  const std::vector<BYTE> files[] = {PaperFileBytes(nt, PlatformFamily::Nt), PaperFileBytes(legacy, PlatformFamily::Win9x)};
  for (const std::uint32_t seed : RobustnessSeeds(41)) {
    SCOPED_TRACE(SeedTrace(seed));
    std::mt19937 random(seed);
    for (int i = 0; i < 3000; ++i) {
      const std::vector<BYTE> bytes = Mutate(files[i % 2], random);
      const PlatformFamily running = random() % 2 ? PlatformFamily::Nt : PlatformFamily::Win9x;
      const ParsedPaperFile parsed = ParsePaperFile(bytes, running);
      if (parsed.error) {
        EXPECT_TRUE(parsed.table.empty()) << i;
        continue;
      }
      ASSERT_FALSE(parsed.table.empty()) << i;
      ASSERT_LE(kPaperFileRecordsOffset + kPaperRecordSize * parsed.table.size(), bytes.size()) << i;
      for (const PaperRecord& record : parsed.table) {
        EXPECT_EQ(record.recordSize, kPaperRecordSize) << i;
        EXPECT_FALSE(NameOfRecord(record, running).empty()) << i;
      }
    }
  }
}

class PaperFileImportRobustness : public ToolStoreTest {
 protected:
  qv::testing::TempDir dir;
};

// Imports of damaged files on a printer with a stored table: a refusal shows its message and
// leaves the stored bytes exactly as they were; an import stores the file's papers.
TEST_F(PaperFileImportRobustness, RefusedImportsLeaveTheStoredTable) {
  UseTable({Paper("Z", 90), Paper("Y", 80)});
  ASSERT_TRUE(tool.storeTable(false, -1));
  const std::vector<BYTE> good = PaperFileBytes({Paper("A", 55), Paper("B", 60)}, PlatformFamily::Nt);
  const std::filesystem::path path = dir.path() / "papers.ldt";
  int refused = 0;
  for (const std::uint32_t seed : RobustnessSeeds(42)) {
    SCOPED_TRACE(SeedTrace(seed));
    std::mt19937 random(seed);
    for (int i = 0; i < 50; ++i) {
      SCOPED_TRACE(i);
      const std::vector<BYTE> bytes = Mutate(good, random);
      std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      const std::vector<BYTE> before = LabelData();
      box.shown.clear();
      if (ImportPapers(tool, path, nullptr)) {
        EXPECT_EQ(LabelData(), PaperTable(tool.records()).toLabelData());
        for (const PaperRecord& record : tool.records()) EXPECT_FALSE(NameOfRecord(record, PlatformFamily::Nt).empty());
        continue;
      }
      ++refused;
      EXPECT_EQ(LabelData(), before);
      ASSERT_EQ(box.shown.size(), 1u);
      const std::string& text = box.shown[0].text;
      EXPECT_TRUE(text == ToolString(kStrReadFailed) || text == ToolString(kStrNotPaperFile)) << text;
    }
  }
  EXPECT_GT(refused, 0);
}

// Hand-set 98/Me values: a count of any size against a value of any length. The papers load
// as whole records or not at all, and loading stores nothing.
TEST_F(PaperFileImportRobustness, LegacyValuesOfAnyCountAndLength) {
  UseTable({Paper("Z", 90, PlatformFamily::Win9x)}, PlatformFamily::Win9x);
  for (const std::uint32_t seed : RobustnessSeeds(98)) {
    SCOPED_TRACE(SeedTrace(seed));
    std::mt19937 random(seed);
    for (int i = 0; i < 20; ++i) {
      SCOPED_TRACE(i);
      std::vector<BYTE> value(random() % (kLegacyRecordSize * 4 + 10));
      for (BYTE& byte : value) byte = static_cast<BYTE>(random());
      const DWORD count = random() % 2 ? static_cast<DWORD>(random() % 6) : static_cast<DWORD>(kExtremes[random() % std::size(kExtremes)]);
      const std::vector<BYTE> countBytes = {static_cast<BYTE>(count), static_cast<BYTE>(count >> 8),
                                            static_cast<BYTE>(count >> 16), static_cast<BYTE>(count >> 24)};
      ASSERT_TRUE(testing::StoreValue(kPrinter, "LabelData", REG_BINARY, value));
      ASSERT_TRUE(testing::StoreValue(kPrinter, kEntryLabelCountValue, REG_DWORD, countBytes));
      const auto before = std::make_pair(LabelData(), testing::StoredValue(kPrinter, kEntryLabelCountValue));
      if (tool.loadPapers(true)) {
        EXPECT_EQ(tool.records().size(), tool.paperNames().size());
        EXPECT_LE(tool.records().size() * kLegacyRecordSize, value.size());
      }
      EXPECT_EQ(std::make_pair(LabelData(), testing::StoredValue(kPrinter, kEntryLabelCountValue)), before);
    }
  }
}

}  // namespace
}  // namespace qv::papers
