// Support library readers on hostile input, every buffer exactly as long as its owner says:
// paper tables, printer settings records, job settings of every shape, conversions.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <random>
#include <vector>

#include "common/description.h"
#include "common/job_settings.h"
#include "common/paper_table.h"
#include "common/printer_settings.h"
#include "common/tests/job_settings_fixtures.h"
#include "common/tests/printer_store_fixture.h"
#include "platform/base/lasterror.h"
#include "platform/testing/random_seeds.h"

namespace qv {
namespace {

constexpr LONG kExtremes[] = {0, 1, -1, 100, -100, 160, 255, 9999, 0x7FFF, -0x8000, INT_MAX, INT_MIN};

std::vector<BYTE> RandomBytes(std::mt19937& random, std::size_t size) {
  std::vector<BYTE> bytes(size);
  for (BYTE& byte : bytes) byte = static_cast<BYTE>(random());
  return bytes;
}

void PutDword(std::vector<BYTE>& bytes, std::size_t at, DWORD value) {
  if (at + 4 <= bytes.size()) std::memcpy(bytes.data() + at, &value, 4);
}

// Any length, any count, records of any content: a table only of the whole records present.
TEST(PaperTableRobustness, LabelDataOfAnyLengthAndCount) {
  for (const std::uint32_t seed : qv::testing::RobustnessSeeds(257)) {
    SCOPED_TRACE(qv::testing::SeedTrace(seed));
    std::mt19937 random(seed);
    for (int i = 0; i < 2000; ++i) {
      std::vector<BYTE> value = RandomBytes(random, random() % 1000);
      if (random() % 2) PutDword(value, 4, kPaperRecordSize);
      if (random() % 2) PutDword(value, 0, static_cast<DWORD>(kExtremes[random() % std::size(kExtremes)]));
      const auto table = PaperTable::FromLabelData(value);
      if (!table) continue;
      ASSERT_GE(value.size(), 4 + kPaperRecordSize * table->count()) << i;
      ASSERT_GT(table->count(), 0u);
      EXPECT_EQ(std::memcmp(table->records().data(), value.data() + 4, table->count() * kPaperRecordSize), 0);
      // Selecting any number stays inside the table.
      for (int number : {INT_MIN, -1, 0, 256, 257, 258, 300, 0x7FFF, INT_MAX})
        EXPECT_LT(static_cast<DWORD>(table->indexForNumber(number)), table->count());
    }
  }
}

class StoredRecordRobustness : public testing::PrinterStoreTest {};

// A printer settings record and its size set by hand: a record or the default one, never more
// than the record read, and nothing stored by reading.
TEST_F(StoredRecordRobustness, PrinterSettingsOfAnyLengthAndSize) {
  HANDLE printer = Open();
  auto description = testing::MakeDescription(testing::kFullDescription);
  ASSERT_TRUE(description);
  std::mt19937 random(32);
  for (int i = 0; i < 200; ++i) {
    SCOPED_TRACE(i);
    const std::vector<BYTE> record = RandomBytes(random, random() % 100);
    Store(printer, kPrinterDataValue, REG_BINARY, record);
    DWORD size = random() % 2 ? static_cast<DWORD>(record.size()) : static_cast<DWORD>(kExtremes[random() % std::size(kExtremes)]);
    const std::vector<BYTE> sizeBytes(reinterpret_cast<BYTE*>(&size), reinterpret_cast<BYTE*>(&size) + random() % 5);
    Store(printer, kPrinterDataSizeValue, random() % 2 ? REG_DWORD : REG_BINARY, sizeBytes);
    const auto before = std::make_pair(Stored(printer, kPrinterDataValue), Stored(printer, kPrinterDataSizeValue));
    const auto settings = ReadPrinterSettings(printer, *description);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->checksum, description->checksum());
    EXPECT_EQ(std::make_pair(Stored(printer, kPrinterDataValue), Stored(printer, kPrinterDataSizeValue)), before);
  }
}

// Incoming job settings of every shape, our own or scrambled, merged against tables with
// extreme papers: refused changing nothing, or merged onto a paper of the table.
TEST(JobSettingsRobustness, MergeOfEveryShapeAgainstExtremeTables) {
  auto description = testing::MakeDescription(testing::kFullDescription);
  ASSERT_TRUE(description);
  JobSettings defaults{};
  ASSERT_TRUE(DefaultJobSettings(defaults, u"ZAM QV-620", *description));
  std::mt19937 random(356);
  const WORD publicSizes[] = {0, 72, 187, 188, 189, 212, 220, 221, 500};
  const WORD privateSizes[] = {0, 4, 32, 196, 355, 356, 357, 1000};
  for (int i = 0; i < 1500; ++i) {
    SCOPED_TRACE(i);
    std::vector<PaperRecord> papers(1 + random() % 3, BuiltInPaper(static_cast<int>(random() % kBuiltInPaperCount)));
    for (PaperRecord& paper : papers) {
      auto* fields = reinterpret_cast<LONG*>(&paper.width);
      for (int f = 0; f < 23; ++f)
        if (random() % 3 == 0) fields[f] = kExtremes[random() % std::size(kExtremes)];
    }
    const PaperTable table(papers);
    const WORD publicSize = publicSizes[random() % std::size(publicSizes)];
    const WORD privateSize = privateSizes[random() % std::size(privateSizes)];
    testing::RawSettings raw(publicSize, privateSize);
    std::vector<BYTE>& bytes = raw.bytes();
    bytes = RandomBytes(random, bytes.size());
    if (random() % 3) {
      std::memcpy(bytes.data(), &defaults.pub, std::min<std::size_t>(publicSize, 220));
      std::memcpy(bytes.data() + publicSize, &defaults.priv, std::min<std::size_t>(privateSize, 356));
      for (int f = 0; f < 6; ++f) PutDword(bytes, (random() % (bytes.size() / 4)) * 4, static_cast<DWORD>(kExtremes[random() % std::size(kExtremes)]));
    }
    raw.devmode()->dmSize = publicSize;
    raw.devmode()->dmDriverExtra = privateSize;

    JobSettings current = defaults;
    const bool merged = MergeJobSettingsWithTable(current, raw.devmode(), *description,
                                                  random() % 2 ? kMergeStored : kMergeApplication, table);
    if (!merged) {
      EXPECT_TRUE(testing::SameBytes(&current, &defaults, sizeof current));
      continue;
    }
    if (!(raw.devmode()->dmFields & DM_PAPERSIZE)) continue;  // the paper is left as it was
    const int index = current.pub.dmPaperSize - kFirstPaperNumber;
    ASSERT_GE(index, 0);
    ASSERT_LT(static_cast<DWORD>(index), table.count());
    EXPECT_EQ(current.priv.paper.nameString(), table[static_cast<std::size_t>(index)].nameString());
    EXPECT_GE(current.pub.dmCopies, 1);
    EXPECT_LE(current.pub.dmCopies, 9999);
    EXPECT_TRUE(current.pub.dmOrientation == DMORIENT_PORTRAIT || current.pub.dmOrientation == DMORIENT_LANDSCAPE);
  }
}

// Conversions into output buffers of every size, each exactly as long as the caller says it
// is: the conversion writes inside it or fails.
TEST(JobSettingsRobustness, ConversionsStayInsideTheOutput) {
  auto description = testing::MakeDescription(testing::kFullDescription);
  ASSERT_TRUE(description);
  JobSettings defaults{};
  ASSERT_TRUE(DefaultJobSettings(defaults, u"ZAM QV-620", *description));
  const LONG rooms[] = {0, 1, 10, 64, 71, 72, 100, 187, 188, 219, 220, 221, 400, 575, 576, 577, 1000};
  const WORD outputSizes[] = {0, 10, 72, 188, 220, 300};
  const WORD outputExtras[] = {0, 32, 356, 400};
  for (DWORD mode : {CDM_CONVERT, CDM_CONVERT351, CDM_DRIVER_DEFAULT, DWORD{0}, DWORD{99}})
    for (LONG room : rooms)
      for (WORD outputSize : outputSizes)
        for (WORD outputExtra : outputExtras) {
          SCOPED_TRACE(::testing::Message() << mode << " room " << room << " shape " << outputSize << "+" << outputExtra);
          // The buffer is the room the caller claims; its head is the shape when it fits.
          std::vector<BYTE> output(static_cast<std::size_t>(room));
          if (room >= 72) {
            std::memcpy(output.data(), &defaults, std::min<std::size_t>(output.size(), sizeof defaults));
            auto* record = reinterpret_cast<DEVMODEW*>(output.data());
            record->dmSize = outputSize;
            record->dmDriverExtra = outputExtra;
          }
          LONG size = room;
          SetLastError(0);
          const ConvertResult result = ConvertJobSettings(
              &defaults.pub, room ? reinterpret_cast<DEVMODEW*>(output.data()) : nullptr, &size, mode);
          if (result == ConvertResult::Done) {
            EXPECT_LE(size, room);
          }
          if (room < 72) {
            EXPECT_NE(result, ConvertResult::Done);
          }
          if (mode == CDM_CONVERT && room < 72) {
            EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
          }
        }
}

}  // namespace
}  // namespace qv
