// The defaults of a new paper record.
#include "common/new_paper_record.h"

namespace qv {

// Value-initialising the record first leaves the name and the fields not assigned here at zero.
// Width and length go from millimetres to micrometres, so 54 becomes 54000, while margins stay in
// millimetres.
PaperRecord BlankPaperRecord(const PaperShape& shape) {
  PaperRecord record{};
  record.recordSize = kPaperRecordSize;
  record.width = shape.widthMm * 1000;
  record.length = shape.lengthMm * 1000;
  record.topMargin = shape.topMargin;
  record.bottomMargin = shape.bottomMargin;
  record.leftMargin = shape.leftMargin;
  record.rightMargin = shape.rightMargin;
  record.paperType = shape.paperType;
  record.optionBits = 1;
  record.whiteText = 1;
  record.head1RibbonType = shape.head1Ribbon;
  record.head2RibbonType = shape.head2Ribbon;
  return record;
}

}  // namespace qv
