// The driver's pictures by resource number, as shipped inside the page library.
#pragma once

#include <QPixmap>

namespace qv::ui {

// The picture; a null pixmap for a number that is not shipped.
QPixmap PictureResource(int id);

}  // namespace qv::ui
