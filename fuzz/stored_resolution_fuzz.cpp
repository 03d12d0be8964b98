// Fuzz target: the header of a picture file as the print path reads its stored resolution.
#include <QBuffer>
#include <QByteArray>

#include <cstdint>
#include <cstdlib>

#include "platform/graphics/stored_resolution.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::ReadOnly)) std::abort();
  const qv::graphics::StoredResolution resolution = qv::graphics::ReadStoredResolution(buffer);
  // Negative or wrapped values are never given: they would not be a resolution.
  if (resolution.dotsPerMetreX < 0 || resolution.dotsPerMetreY < 0) std::abort();
  return 0;
}
