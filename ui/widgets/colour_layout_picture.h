// The colour-layout illustrations of the colour page: which head prints which colour.
// 100: two heads (300 × 195), 329: one head (300 × 200).
#pragma once

#include <QColor>
#include <QPixmap>

#include "common/draw_type.h"
#include "ui/colour_page.h"

namespace qv::ui {

// What the illustration shows: how each head prints in which colour, and whether both heads
// print one colour of their own (Head 1+2).
struct ColourLayout {
  HeadPrint head1 = HeadPrint::Colour;
  HeadPrint head2 = HeadPrint::Colour;
  QColor colour1, colour2, colour12;
  bool head12 = false;
};

// The illustration for picture 100 or 329 in the layout's colours and draw type; a null pixmap
// for any other number. The one-head picture shows head 2's part of the layout.
QPixmap ColourLayoutPicture(int id, const ColourLayout& layout);

}  // namespace qv::ui
