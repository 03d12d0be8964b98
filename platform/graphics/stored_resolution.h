// The resolution a picture file stores, read from its header the way Qt's decoders take it.
#pragma once

#include <QIODevice>
#include <QString>

namespace qv::graphics {

// Dots per metre on each axis; 0 where the file stores none (or one Qt's decoders ignore).
struct StoredResolution {
  int dotsPerMetreX = 0;
  int dotsPerMetreY = 0;
};

// PNG: a pHYs chunk in metres before the image data; JPEG: a JFIF segment in dots per inch or
// per centimetre before the scan; BMP: the info header's pixels per metre. A file of another
// type, or one cut short, stores none. The device is open for reading and seekable.
StoredResolution ReadStoredResolution(QIODevice& picture);
StoredResolution ReadStoredResolution(const QString& path);

}  // namespace qv::graphics
