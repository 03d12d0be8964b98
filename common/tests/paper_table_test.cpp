// Paper table: LabelData bytes in and out, malformed values, paper numbers.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include "common/paper_table.h"
#include "common/tests/hex_bytes.h"

namespace qv {
namespace {

using qv::testing::Concat;
using qv::testing::HexBytes;
using qv::testing::Zeros;

// Covers the conversion between a paper table and its stored value, a 4-byte count followed by
// 160-byte records, and the lookup of papers by number. Paper builds well-formed records, and
// Value puts any count in front of them, so that a test can make the two disagree. Parsing is
// tried in two ways: by the stored count, which is cut to the records present, and by a count from
// the caller, which must be met in full. A value that cannot be used gives an empty optional.
PaperRecord Paper(std::u16string_view name, LONG widthMm = 60, LONG lengthMm = 100) {
  PaperRecord record{};
  record.recordSize = kPaperRecordSize;
  record.setName(name);
  record.width = widthMm * 1000;
  record.length = lengthMm * 1000;
  return record;
}

// A LabelData value: the count as given, then the records' bytes.
std::vector<BYTE> Value(DWORD count, const std::vector<PaperRecord>& records) {
  std::vector<BYTE> bytes(4 + records.size() * sizeof(PaperRecord));
  std::memcpy(bytes.data(), &count, 4);
  // An empty vector may return a null data pointer, which memcpy must not be given even for zero
  // bytes.
  if (!records.empty()) std::memcpy(bytes.data() + 4, records.data(), records.size() * 160);
  return bytes;
}

TEST(PaperTable, BuiltInHasTheThirteenPapersInOrder) {
  const PaperTable table = PaperTable::BuiltIn();
  ASSERT_EQ(table.count(), 13u);
  EXPECT_EQ(table[0].nameString(), u"名刺４号(55 x 91)");
  EXPECT_EQ(table[11].nameString(), u"席札Ｌ(58 x 160)");
  EXPECT_EQ(table[12].nameString(), u"席札Ｍ(62 x 120)");
}

TEST(PaperTable, LabelDataBytesByHand) {
  // Starts zeroed because the comparison covers all 160 bytes, including fields the test does not
  // set.
  PaperRecord record{};
  record.recordSize = 160;
  record.setName(u"A");
  // Four different bytes show the byte order: the value must appear as 04 03 02 01. The negative
  // length and voltage show that signed values keep their bit pattern.
  record.width = 0x01020304;
  record.length = -1;
  record.head2SupplyVoltage = -50;
  const auto expected = Concat({
      HexBytes("01 00 00 00"),                    // count
      HexBytes("A0 00 00 00  41 00"), Zeros(62),  // size, name "A"
      HexBytes("04 03 02 01  FF FF FF FF"), Zeros(156 - 76),
      HexBytes("CE FF FF FF"),  // −50 at offset 156
  });
  ASSERT_EQ(expected.size(), 164u);
  EXPECT_EQ(PaperTable({record}).toLabelData(), expected);

  const auto parsed = PaperTable::FromLabelData(expected);
  ASSERT_TRUE(parsed);
  ASSERT_EQ(parsed->count(), 1u);
  EXPECT_EQ(std::memcmp(&(*parsed)[0], &record, 160), 0);
}

TEST(PaperTable, EmptyTableIsJustTheCount) {
  EXPECT_EQ(PaperTable().toLabelData(), HexBytes("00 00 00 00"));
}

TEST(PaperTable, RoundTripKeepsOrderAndEveryField) {
  PaperRecord first = Paper(u"一");
  first.optionBits = 0x1B;  // low bits kept as stored
  const std::vector<PaperRecord> records = {first, Paper(u"二"), Paper(u"三")};
  const auto parsed = PaperTable::FromLabelData(PaperTable(records).toLabelData());
  ASSERT_TRUE(parsed);
  ASSERT_EQ(parsed->count(), 3u);
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_EQ(std::memcmp(&(*parsed)[i], &records[i], 160), 0) << i;
}

TEST(PaperTable, MalformedValuesAreAbsent) {
  // Each bad value below departs from this valid record in one respect, except the older layout,
  // which is built separately.
  const PaperRecord good = Paper(u"良");
  PaperRecord olderSize = good;
  olderSize.recordSize = 112;
  std::vector<BYTE> shortByOne = Value(1, {good});
  shortByOne.pop_back();
  // The older single-byte platform's layout: 112-byte records, no count, no size field.
  std::vector<BYTE> olderPlatform(3 * 112);
  // These 336 bytes are long enough for two whole records, so length alone does not rule them out.
  // Name text lies where the first record's size would be, and that is not 160.
  std::memcpy(olderPlatform.data(), "\x96\xBC\x8E\x68\x82\x53\x8D\x86", 8);  // a CP932 name
  // A stored count of 0 makes the value absent, not an empty table, even though a good record
  // follows it.
  const struct {
    const char* what;
    std::vector<BYTE> value;
  } cases[] = {
      {"empty", {}},
      {"count only", HexBytes("01 00 00 00")},
      {"short of one record", shortByOne},
      {"record size 112", Value(1, {olderSize})},
      {"record size 0", Value(1, {PaperRecord{}})},
      {"older platform layout", olderPlatform},
      {"count 0", Value(0, {good})},
  };
  for (const auto& c : cases) EXPECT_FALSE(PaperTable::FromLabelData(c.value)) << c.what;
}

TEST(PaperTable, CountIsCutToTheRecordsPresent) {
  const std::vector<PaperRecord> two = {Paper(u"一"), Paper(u"二")};
  std::vector<BYTE> withTail = Value(3, two);
  // Leaves 420 bytes after the count, which is two whole records of 160 and a remainder that must
  // be ignored.
  withTail.resize(withTail.size() + 100);  // part of a third record
  // The result is the smaller of the stored count and the whole records present. With 0xFFFFFFFF,
  // count times record size would not fit 32 bits, yet two records must come out.
  const struct {
    const char* what;
    std::vector<BYTE> value;
    DWORD expected;
  } cases[] = {
      {"count as stored", Value(2, two), 2},
      {"smaller count wins", Value(1, two), 1},
      {"count one more than present", Value(3, two), 2},
      {"huge count", Value(0xFFFFFFFF, two), 2},
      {"partial trailing record", withTail, 2},
  };
  for (const auto& c : cases) {
    const auto table = PaperTable::FromLabelData(c.value);
    ASSERT_TRUE(table) << c.what;
    EXPECT_EQ(table->count(), c.expected) << c.what;
    EXPECT_EQ((*table)[0].nameString(), u"一") << c.what;
  }
}

TEST(PaperTable, AGivenCountReadsThatManyRecordsWhateverIsStored) {
  const std::vector<PaperRecord> two = {Paper(u"一"), Paper(u"二")};
  PaperRecord olderSize = Paper(u"一");
  olderSize.recordSize = 112;
  std::vector<BYTE> withTail = Value(0, two);
  withTail.resize(withTail.size() + 159);  // all but one byte of a third record
  // Asking for 3 records needs 4 + 480 = 484 bytes; withTail has 4 + 320 + 159 = 483, so the
  // result is absent rather than cut to 2. Asking for 0 needs just the count field and does not
  // look at the first record's size, so even a record of size 112 gives an empty table.
  const struct {
    const char* what;
    std::vector<BYTE> value;
    std::size_t count;
    std::optional<DWORD> expected;  // records read, or absent
  } cases[] = {
      {"count as stored", Value(2, two), 2, 2},
      {"stored count 0 is not looked at", Value(0, two), 2, 2},
      {"huge stored count", Value(0xFFFFFFFF, two), 1, 1},
      {"the records beyond the count are left", withTail, 2, 2},
      {"one record more than present", withTail, 3, std::nullopt},
      {"first record of another size", Value(2, {olderSize, two[1]}), 2, std::nullopt},
      {"no records asked: an empty table", Value(7, {olderSize}), 0, 0},
      {"count field only, none asked", HexBytes("05 00 00 00"), 0, 0},
      {"shorter than the count field", HexBytes("05 00 00"), 0, std::nullopt},
      {"empty", {}, 1, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto table = PaperTable::FromLabelData(c.value, c.count);
    ASSERT_EQ(table.has_value(), c.expected.has_value()) << c.what;
    // Both sides are absent here, as the assertion above has just checked, so nothing is left to
    // compare.
    if (!table) continue;
    ASSERT_EQ(table->count(), *c.expected) << c.what;
    // An empty table has no first record to index.
    if (table->count() > 0) {
      EXPECT_EQ((*table)[0].nameString(), u"一") << c.what;
    }
  }
}

TEST(PaperTable, IndexForNumber) {
  const PaperTable table({Paper(u"一"), Paper(u"二"), Paper(u"三")});
  // Numbers start at 257, so 259 gives 259 − 257 = 2. Numbers below 257 or past the last paper,
  // such as 260 with three papers, fall back to index 0.
  const struct {
    int number;
    int index;
  } cases[] = {{257, 0}, {258, 1}, {259, 2}, {260, 0}, {256, 0}, {0, 0}, {-32768, 0}, {32767, 0}};
  for (const auto& c : cases) EXPECT_EQ(table.indexForNumber(c.number), c.index) << c.number;
  EXPECT_EQ(table.byNumber(259).nameString(), u"三");
}

}  // namespace
}  // namespace qv
