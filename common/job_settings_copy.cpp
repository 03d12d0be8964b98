// Version-tolerant copying of job settings records and their spec version.
#include <algorithm>
#include <cstring>

#include "common/job_settings.h"

namespace qv {

// The private part starts where dmSize says, not at sizeof(DEVMODEW): a 188-byte public part puts
// it at offset 188.
BYTE* PrivatePartOf(DEVMODEW* settings) {
  if (settings == nullptr || settings->dmDriverExtra == 0) return nullptr;
  return reinterpret_cast<BYTE*>(settings) + settings->dmSize;
}

const BYTE* PrivatePartOf(const DEVMODEW* settings) {
  if (settings == nullptr || settings->dmDriverExtra == 0) return nullptr;
  return reinterpret_cast<const BYTE*>(settings) + settings->dmSize;
}

WORD SpecVersionOf(const DEVMODEW* settings) {
  if (settings == nullptr) return 0;
  // A known size outranks the stored version field.
  switch (settings->dmSize) {
    case 188: return DM_SPECVERSION_320;
    case 212: return DM_SPECVERSION_400;
    case 220: return DM_SPECVERSION_401;
    default: return settings->dmSpecVersion;
  }
}

LONG CopyJobSettings(const DEVMODEW* source, DEVMODEW* destination) {
  const WORD sourceVersion = SpecVersionOf(source);
  const WORD destinationVersion = SpecVersionOf(destination);
  // Zero stands for a null record, or for one of another size whose version field is zero.
  if (sourceVersion == 0 || destinationVersion == 0) return -1;

  // The destination keeps its own shape: size, private size and driver version.
  const WORD destinationSize = destination->dmSize;
  const WORD destinationExtra = destination->dmDriverExtra;
  const WORD destinationDriverVersion = destination->dmDriverVersion;
  const WORD sourceSize = source->dmSize;
  // Nothing is read beyond source->dmSize + source->dmDriverExtra.
  const std::size_t publicBytes = std::min(sourceSize, destinationSize);
  // Each part is cut to the shorter side: 188 + 32 bytes into 220 + 356 copies 220 and leaves the
  // destination's other bytes alone.
  const std::size_t privateBytes = std::min(source->dmDriverExtra, destinationExtra);

  std::memmove(destination, source, publicBytes);
  // The copy has just overwritten these header fields with the source's values, so they are put
  // back.
  destination->dmSize = destinationSize;
  destination->dmDriverExtra = destinationExtra;
  destination->dmDriverVersion = destinationDriverVersion;
  destination->dmSpecVersion = destinationVersion;

  if (privateBytes != 0) {
    // Each side uses its own public size as offset, so private data read at 188 can land at 220.
    std::memmove(reinterpret_cast<BYTE*>(destination) + destinationSize,
                 reinterpret_cast<const BYTE*>(source) + sourceSize, privateBytes);
  }
  return static_cast<LONG>(publicBytes + privateBytes);
}

}  // namespace qv
