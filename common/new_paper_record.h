// What every new paper record starts as, the built-in papers and the tool's new papers alike.
#pragma once

#include "common/paper_record.h"

namespace qv {

// A paper's size and margins in whole millimetres, its type and the ribbon type of each head.
struct PaperShape {
  LONG widthMm;
  LONG lengthMm;
  LONG topMargin;
  LONG bottomMargin;
  LONG leftMargin;
  LONG rightMargin;
  LONG paperType;
  LONG head1Ribbon;
  LONG head2Ribbon;
};

// A record of that shape with no name: record size 160, option bits 1, white-text printing on,
// every adjustment 0.
PaperRecord BlankPaperRecord(const PaperShape& shape);

}  // namespace qv
