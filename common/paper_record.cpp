// Paper record helpers: the bounded paper name and the imageable area of a paper.
#include "common/paper_record.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace qv {

std::u16string PaperRecord::nameString() const {
  // A stored name may lack its terminator; never look past the 32 units of the field.
  const WCHAR* end = std::find(name, name + kPaperNameUnits, u'\0');
  return std::u16string(name, end);
}

void PaperRecord::setName(std::u16string_view text) {
  const std::size_t count = std::min<std::size_t>(text.size(), kPaperNameUnits - 1);
  std::fill(std::begin(name), std::end(name), u'\0');
  std::copy_n(text.begin(), count, name);
  // A NUL inside the text ends the name there; the rest is already zero.
}

namespace {

// Margins come from stored records; do the arithmetic wide so no value can overflow.
LONG ClampToLong(std::int64_t value) {
  return static_cast<LONG>(std::clamp<std::int64_t>(value, std::numeric_limits<LONG>::min(),
                                                    std::numeric_limits<LONG>::max()));
}

}  // namespace

ImageableArea ImageableAreaOf(const PaperRecord& paper) {
  ImageableArea area{};
  area.width = paper.width;
  area.length = paper.length;
  area.left = ClampToLong(std::max<std::int64_t>(std::int64_t{paper.leftMargin} * 1000, 0));
  area.top = ClampToLong(std::max<std::int64_t>(std::int64_t{paper.topMargin} * 1000, 0));
  area.right = ClampToLong(
      std::min<std::int64_t>(std::int64_t{paper.width} - std::int64_t{paper.rightMargin} * 1000,
                             paper.width));
  area.bottom = ClampToLong(
      std::min<std::int64_t>(std::int64_t{paper.length} - std::int64_t{paper.bottomMargin} * 1000,
                             paper.length));
  return area;
}

}  // namespace qv
