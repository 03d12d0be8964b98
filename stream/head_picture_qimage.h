// A head picture as a QImage, for the Qt windows that show one; header only, so the printer
// emulator library itself needs no Qt.
#pragma once

#include <QImage>

#include <algorithm>
#include <cstdint>

#include "stream/head_picture.h"

namespace qv::stream {

// One pixel per dot in QImage::Format_RGB32. A QImage cannot be empty: a picture without dots
// across or along is one white pixel wide or long.
inline QImage ToQImage(const HeadPicture& picture) {
  QImage image(std::max(picture.width, 1), std::max(picture.height, 1), QImage::Format_RGB32);
  if (image.isNull()) return image;
  image.fill(Qt::white);
  for (int y = 0; y < picture.height; ++y) picture.Rgb32Row(y, reinterpret_cast<std::uint32_t*>(image.scanLine(y)));
  return image;
}

}  // namespace qv::stream
