// The 13 papers every printer offers until its own paper table is stored.
#include <array>
#include <string_view>

#include "common/new_paper_record.h"
#include "common/paper_record.h"

namespace qv {
namespace {

struct BuiltInRow {
  std::u16string_view name;
  PaperShape shape;  // width, length, margins top/bottom/left/right, type, ribbons
};

constexpr std::array<BuiltInRow, kBuiltInPaperCount> kRows{{
    {u"名刺４号(55 x 91)", {55, 91, 0, 0, 0, 0, 0, 1, 1}},
    {u"名刺３号(49 x 85)", {49, 85, 0, 0, 0, 0, 0, 1, 1}},
    {u"名刺欧米(51 x 89)", {51, 89, 0, 0, 0, 0, 0, 1, 1}},
    {u"はがき(100 x 148)", {100, 148, 0, 0, 0, 0, 1, 0, 0}},
    {u"カード２号(103 x 154)", {103, 154, 0, 0, 0, 0, 2, 0, 0}},
    {u"カード３号(109 x 160)", {109, 160, 0, 0, 3, 2, 2, 0, 0}},
    {u"封筒洋形２号(114 x 162)", {114, 162, 0, 0, 5, 5, 3, 0, 0}},
    {u"封筒洋形３号(120 x 176)", {120, 176, 0, 0, 8, 8, 3, 0, 0}},
    {u"封筒長形３号(120 x 235)", {120, 235, 0, 0, 8, 8, 3, 0, 0}},
    {u"封筒長形４号(90 x 205)", {90, 205, 0, 0, 0, 0, 3, 0, 0}},
    {u"席札一般(50 x 150)", {50, 150, 0, 0, 0, 0, 4, 1, 1}},
    {u"席札Ｌ(58 x 160)", {58, 160, 0, 0, 0, 0, 4, 1, 1}},
    {u"席札Ｍ(62 x 120)", {62, 120, 0, 0, 0, 0, 4, 0, 0}},
}};

PaperRecord MakeRecord(const BuiltInRow& row) {
  PaperRecord record = BlankPaperRecord(row.shape);
  record.setName(row.name);
  return record;
}

const std::array<PaperRecord, kBuiltInPaperCount>& Records() {
  static const std::array<PaperRecord, kBuiltInPaperCount> records = [] {
    std::array<PaperRecord, kBuiltInPaperCount> result{};
    for (std::size_t i = 0; i < kRows.size(); ++i) result[i] = MakeRecord(kRows[i]);
    return result;
  }();
  return records;
}

}  // namespace

const PaperRecord& BuiltInPaper(int index) {
  // Out-of-range indexes get the first paper rather than a read past the table.
  if (index < 0 || index >= kBuiltInPaperCount) index = 0;
  return Records()[static_cast<std::size_t>(index)];
}

}  // namespace qv
