// The field tables reach the bytes their names stand for: each field, set through its table
// entry, changes exactly its own little-endian bytes of the stored record.
#include <gtest/gtest.h>

#include <cstring>

#include "cli/paper_json.h"
#include "common/job_settings_fields.h"

namespace qv::cli {
namespace {

// Compares two independently built images of a record: one made by calling a field's setter on a
// zeroed record, the other by writing the same values at a hand-listed offset and width. Because
// the whole record is compared, a setter that touches any byte outside its field fails too. The
// placements also fix the order and names of the table entries, and lookup by name must return the
// very same entry. Text fields and nested records are matched by name alone here; text has its own
// test at the end.
struct Placement {
  const char* name;
  std::size_t offset;  // from the start of the record
  std::size_t width;   // bytes of one element
  // Zero marks text and nested records, which have no number to set.
  int count;           // elements
};

// The value element i is set to: distinct bytes, so that a wrong offset or width shows.
std::int64_t ElementValue(const Placement& placement, int i) {
  // Only the low byte differs between elements: element 1 of a four-byte field is 0x01020314, and
  // the highest index in use, 15, gives 0x010203F4, still without a carry.
  return (placement.width == 2 ? 0x0102 : 0x01020304) + i * 0x10;
}

// Sets every element of the field and returns the record's bytes.
template <typename Record, typename Setter>
std::vector<BYTE> BytesAfter(const Placement& placement, Setter set) {
  Record record;
  // memset clears padding as well as fields, so the byte comparison has no undefined bytes in it.
  std::memset(&record, 0, sizeof record);
  for (int i = 0; i < placement.count; ++i) set(record, i, ElementValue(placement, i));
  std::vector<BYTE> bytes(sizeof record);
  // Copying raw bytes out requires Record to be trivially copyable.
  std::memcpy(bytes.data(), &record, sizeof record);
  return bytes;
}

// A zero record with the elements' values little-endian at the placement.
std::vector<BYTE> ExpectedBytes(std::size_t size, const Placement& placement) {
  std::vector<BYTE> bytes(size, 0);
  for (int i = 0; i < placement.count; ++i) {
    const std::int64_t value = ElementValue(placement, i);
    for (std::size_t b = 0; b < placement.width; ++b) {
      // The lowest byte goes first: 0x01020304 at offset 68 becomes 04 03 02 01 in bytes 68 to 71.
      bytes[placement.offset + i * placement.width + b] = static_cast<BYTE>(value >> (8 * b));
    }
  }
  return bytes;
}

TEST(FieldTablesTest, PaperFieldsInRecordOrder) {
  const Placement placements[] = {
      {"record_size", 0, 4, 1},
      {"name", 4, 64, 0},
      {"width", 68, 4, 1},
      {"length", 72, 4, 1},
      {"top_margin", 76, 4, 1},
      {"bottom_margin", 80, 4, 1},
      {"left_margin", 84, 4, 1},
      {"right_margin", 88, 4, 1},
      {"paper_type", 92, 4, 1},
      {"vertical_adjustment", 96, 4, 1},
      {"horizontal_adjustment", 100, 4, 1},
      {"head1_vertical_adjustment", 104, 4, 1},
      {"head1_horizontal_adjustment", 108, 4, 1},
      {"head2_vertical_adjustment", 112, 4, 1},
      {"head2_horizontal_adjustment", 116, 4, 1},
      {"head1_density", 120, 4, 1},
      {"head2_density", 124, 4, 1},
      {"option_bits", 128, 4, 1},
      {"white_text", 132, 4, 1},
      {"head1_ribbon_type", 136, 4, 1},
      {"head1_takeup_voltage", 140, 4, 1},
      {"head1_supply_voltage", 144, 4, 1},
      {"head2_ribbon_type", 148, 4, 1},
      {"head2_takeup_voltage", 152, 4, 1},
      {"head2_supply_voltage", 156, 4, 1},
  };
  const auto& fields = PaperFields();
  // The sizes have to agree before the loop, which uses one index for both lists.
  ASSERT_EQ(fields.size(), std::size(placements));
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const Placement& placement = placements[i];
    EXPECT_STREQ(fields[i].name, placement.name);
    // Addresses are compared, so PaperFields must return the same lasting table on each call and
    // not a fresh copy.
    EXPECT_EQ(FindPaperField(placement.name), &fields[i]);
    if (fields[i].isName) continue;
    const auto bytes = BytesAfter<PaperRecord>(
        placement, [&](PaperRecord& paper, int, std::int64_t value) { fields[i].set(paper, value); });
    // Vector equality includes the length, so this also holds the record to 160 bytes: the last
    // field starts at 156 and takes 4.
    EXPECT_EQ(bytes, ExpectedBytes(160, placement)) << placement.name;
  }
  EXPECT_EQ(FindPaperField("colour"), nullptr);
}

void ExpectSettingsFields(const std::vector<SettingsField>& fields, const std::vector<Placement>& placements) {
  // A failed ASSERT leaves only this helper, and the calling test goes on with its next table.
  ASSERT_EQ(fields.size(), placements.size());
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const Placement& placement = placements[i];
    EXPECT_STREQ(fields[i].name, placement.name);
    EXPECT_EQ(FindSettingsField(fields, placement.name), &fields[i]);
    // Entries without a numeric setter have only their name and lookup checked.
    if (!fields[i].set) continue;
    EXPECT_EQ(fields[i].count, placement.count) << placement.name;
    const auto bytes = BytesAfter<JobSettings>(
        placement, [&](JobSettings& settings, int element, std::int64_t value) { fields[i].set(settings, element, value); });
    // Offsets run from the start of the whole record even for private fields, and the paper at 416
    // with its 160 bytes ends it at 576.
    EXPECT_EQ(bytes, ExpectedBytes(576, placement)) << placement.name;
    JobSettings settings;
    std::memcpy(&settings, bytes.data(), bytes.size());
    // The last element is read back because a getter that ignored its index would return element
    // 0: for custom_colours, 0x01020304 in place of 0x010203F4.
    EXPECT_EQ(fields[i].get(settings, placement.count - 1), ElementValue(placement, placement.count - 1))
        << placement.name;
  }
}

TEST(FieldTablesTest, PublicFieldsInRecordOrder) {
  // The names take 64 bytes, 32 units of two bytes each, so dmFormName at 102 is followed by
  // dmLogPixels at 166. The last field ends at 220, where the private part begins.
  ExpectSettingsFields(PublicSettingsFields(),
                       {{"dmDeviceName", 0, 64, 0}, {"dmSpecVersion", 64, 2, 1}, {"dmDriverVersion", 66, 2, 1}, {"dmSize", 68, 2, 1}, {"dmDriverExtra", 70, 2, 1}, {"dmFields", 72, 4, 1}, {"dmOrientation", 76, 2, 1}, {"dmPaperSize", 78, 2, 1}, {"dmPaperLength", 80, 2, 1}, {"dmPaperWidth", 82, 2, 1}, {"dmScale", 84, 2, 1}, {"dmCopies", 86, 2, 1}, {"dmDefaultSource", 88, 2, 1}, {"dmPrintQuality", 90, 2, 1}, {"dmColor", 92, 2, 1}, {"dmDuplex", 94, 2, 1}, {"dmYResolution", 96, 2, 1}, {"dmTTOption", 98, 2, 1}, {"dmCollate", 100, 2, 1}, {"dmFormName", 102, 64, 0}, {"dmLogPixels", 166, 2, 1}, {"dmBitsPerPel", 168, 4, 1}, {"dmPelsWidth", 172, 4, 1}, {"dmPelsHeight", 176, 4, 1}, {"dmDisplayFlags", 180, 4, 1}, {"dmDisplayFrequency", 184, 4, 1}, {"dmICMMethod", 188, 4, 1}, {"dmICMIntent", 192, 4, 1}, {"dmMediaType", 196, 4, 1}, {"dmDitherType", 200, 4, 1}, {"dmReserved1", 204, 4, 1}, {"dmReserved2", 208, 4, 1}, {"dmPanningWidth", 212, 4, 1}, {"dmPanningHeight", 216, 4, 1}});
}

// The listed fields leave gaps, such as bytes 224 to 227 and 254 to 255. The full comparison
// requires setters to leave those zero as well.
TEST(FieldTablesTest, PrivateFieldsInRecordOrder) {
  // Offsets from the start of the whole record: the private part begins at 220.
  ExpectSettingsFields(PrivateSettingsFields(),
                       {{"signature", 220, 4, 1}, {"color_adjustment", 228, 24, 0}, {"checksum", 252, 2, 1}, {"model", 256, 4, 1}, {"color_device", 260, 4, 1}, {"rotate180", 264, 4, 1}, {"orientation_lock", 268, 4, 1}, {"quality", 272, 4, 1}, {"ribbon_save", 276, 4, 1}, {"halftone", 280, 4, 1}, {"transfer", 284, 4, 1}, {"brightness", 288, 4, 1}, {"contrast", 292, 4, 1}, {"draw_type", 296, 4, 1}, {"head1_use", 300, 4, 1}, {"head1_colour", 304, 4, 1}, {"head2_use", 308, 4, 1}, {"head2_colour", 312, 4, 1}, {"head12_use", 316, 4, 1}, {"head12_colour", 320, 4, 1}, {"custom_colours", 324, 4, 16}, {"tolerance", 388, 4, 1}, {"area_print", 392, 4, 1}, {"area", 396, 4, 4}, {"scratch", 412, 4, 1}, {"paper", 416, 160, 0}});
  // These twelve two-byte fields fill exactly the 24 bytes that color_adjustment covers in the
  // list above, from 228 up to the checksum at 252.
  ExpectSettingsFields(ColorAdjustmentFields(),
                       {{"caSize", 228, 2, 1}, {"caFlags", 230, 2, 1}, {"caIlluminantIndex", 232, 2, 1}, {"caRedGamma", 234, 2, 1}, {"caGreenGamma", 236, 2, 1}, {"caBlueGamma", 238, 2, 1}, {"caReferenceBlack", 240, 2, 1}, {"caReferenceWhite", 242, 2, 1}, {"caContrast", 244, 2, 1}, {"caBrightness", 246, 2, 1}, {"caColorfulness", 248, 2, 1}, {"caRedGreenTint", 250, 2, 1}});
}

TEST(FieldTablesTest, TextFieldsAreCutToThirtyOneUnitsAndZeroFilled) {
  const SettingsField* formName = FindSettingsField(PublicSettingsFields(), "dmFormName");
  ASSERT_NE(formName, nullptr);
  JobSettings settings;
  // A non-zero fill makes every zero seen later the work of setText.
  std::memset(&settings, 0xEE, sizeof settings);
  formName->setText(settings, u"0123456789012345678901234567890123456789");
  EXPECT_EQ(formName->getText(settings), u"0123456789012345678901234567890");
  EXPECT_EQ(settings.pub.dmFormName[31], u'\0');
  // A short text after a long one shows that the old tail is cleared, not just ended by one NUL.
  formName->setText(settings, u"A");
  EXPECT_EQ(formName->getText(settings), u"A");
  for (int i = 1; i < 32; ++i) EXPECT_EQ(settings.pub.dmFormName[i], u'\0') << i;
  EXPECT_EQ(settings.pub.dmLogPixels, 0xEEEE);  // the next field is untouched
}

}  // namespace
}  // namespace qv::cli
