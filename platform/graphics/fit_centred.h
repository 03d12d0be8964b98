// Placing a page's content on the printable area: the largest rectangle of its proportions, centred.
#pragma once

#include <QRectF>
#include <QSizeF>

#include <algorithm>

namespace qv::graphics {

// The largest rectangle of the source's proportions inside the area, centred.
inline QRectF FitCentred(QSizeF source, QSizeF area) {
  if (source.width() <= 0 || source.height() <= 0) return {};
  const double scale = std::min(area.width() / source.width(), area.height() / source.height());
  const QSizeF size(source.width() * scale, source.height() * scale);
  return QRectF(QPointF((area.width() - size.width()) / 2, (area.height() - size.height()) / 2), size);
}

}  // namespace qv::graphics
