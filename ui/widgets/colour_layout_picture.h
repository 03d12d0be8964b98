// The colour-layout illustrations of the colour page: which head prints which colour.
// 100: two heads (300 × 195), 329: one head (300 × 200).
#pragma once

#include <QPixmap>

namespace qv::ui {

// The illustration for picture 100 or 329; a null pixmap for any other number.
QPixmap ColourLayoutPicture(int id);

}  // namespace qv::ui
