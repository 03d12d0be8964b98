// The resolution a picture file stores: PNG pHYs, JPEG JFIF and BMP info header fields.
#include "platform/graphics/stored_resolution.h"

#include <QFile>

#include <climits>
#include <cstdint>

#include "platform/base/little_endian.h"

namespace qv::graphics {
namespace {

std::uint32_t BigEndian32(const char* at) {
  const auto* b = reinterpret_cast<const unsigned char*>(at);
  return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
}

int BigEndian16(const char* at) {
  const auto* b = reinterpret_cast<const unsigned char*>(at);
  return (b[0] << 8) | b[1];
}

// Seeks within the picture only: past its end there is nothing more to read.
bool SeekTo(QIODevice& picture, qint64 position) { return position <= picture.size() && picture.seek(position); }

// A stored value Qt would take: a positive int (larger ones wrap negative there and are ignored).
int Positive(std::int64_t value) { return value > 0 && value <= INT_MAX ? static_cast<int>(value) : 0; }

// Chunks up to the image data; the first pHYs chunk counts, as in libpng.
StoredResolution ReadPng(QIODevice& picture) {
  if (!SeekTo(picture, 8)) return {};
  for (;;) {
    const QByteArray header = picture.read(8);
    if (header.size() < 8) return {};
    const std::uint32_t length = BigEndian32(header.constData());
    const QByteArray type = header.mid(4, 4);
    if (type == "IDAT" || type == "IEND") return {};
    if (type == "pHYs") {
      const QByteArray data = picture.read(9);
      if (length != 9 || data.size() < 9 || data[8] != 1) return {};  // unit 1: metres
      return {Positive(BigEndian32(data.constData())), Positive(BigEndian32(data.constData() + 4))};
    }
    if (!SeekTo(picture, picture.pos() + qint64{length} + 4)) return {};  // data and checksum
  }
}

// Segments up to the scan; libjpeg takes every JFIF segment it passes, so the last one counts.
StoredResolution ReadJpeg(QIODevice& picture) {
  StoredResolution resolution;
  if (!SeekTo(picture, 2)) return {};
  for (;;) {
    const QByteArray marker = picture.read(4);
    if (marker.size() < 4 || static_cast<unsigned char>(marker[0]) != 0xFF) return resolution;
    const int type = static_cast<unsigned char>(marker[1]);
    if (type == 0xDA || type == 0xD9) return resolution;  // start of scan, end of image
    const int length = BigEndian16(marker.constData() + 2);
    if (length < 2) return resolution;
    const qint64 next = picture.pos() + length - 2;
    if (type == 0xE0 && length - 2 >= 14) {
      const QByteArray data = picture.read(14);
      if (data.size() == 14 && data.startsWith(QByteArray("JFIF\0", 5))) {
        const int unit = static_cast<unsigned char>(data[7]);
        const int x = BigEndian16(data.constData() + 8);
        const int y = BigEndian16(data.constData() + 10);
        // Qt's conversions, truncating as it does.
        if (unit == 1) {
          resolution = {Positive(static_cast<std::int64_t>(100. * x / 2.54)), Positive(static_cast<std::int64_t>(100. * y / 2.54))};
        } else if (unit == 2) {
          resolution = {Positive(100 * x), Positive(100 * y)};
        } else {
          resolution = {};
        }
      }
    }
    if (!SeekTo(picture, next)) return resolution;
  }
}

// The info header's two pixels-per-metre fields; the old 12-byte header has none.
StoredResolution ReadBmp(QIODevice& picture) {
  if (!SeekTo(picture, 14)) return {};
  const QByteArray info = picture.read(40);
  if (info.size() < 40 || le::Read32(info.constData()) < 40) return {};
  return {Positive(le::ReadSigned32(info.constData() + 24)), Positive(le::ReadSigned32(info.constData() + 28))};
}

}  // namespace

StoredResolution ReadStoredResolution(QIODevice& picture) {
  if (!SeekTo(picture, 0)) return {};
  const QByteArray signature = picture.read(8);
  if (signature == QByteArray("\x89PNG\r\n\x1a\n", 8)) return ReadPng(picture);
  if (signature.startsWith("\xFF\xD8")) return ReadJpeg(picture);
  if (signature.startsWith("BM")) return ReadBmp(picture);
  return {};
}

StoredResolution ReadStoredResolution(const QString& path) {
  QFile picture(path);
  if (!picture.open(QIODevice::ReadOnly)) return {};
  return ReadStoredResolution(picture);
}

}  // namespace qv::graphics
