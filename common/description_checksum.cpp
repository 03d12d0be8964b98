// The 16-bit checksum that ties stored settings to the description file they were made for.
#include "common/description_builder.h"

namespace qv {

// Polynomial 0x1021, most significant bit first, no final inversion.
std::uint16_t DescriptionChecksumUpdate(std::uint16_t crc, const std::uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    crc = static_cast<std::uint16_t>(crc ^ (data[i] << 8));
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc & 0x8000) ? static_cast<std::uint16_t>((crc << 1) ^ 0x1021)
                           : static_cast<std::uint16_t>(crc << 1);
    }
  }
  return crc;
}

std::uint16_t DescriptionChecksum(const std::uint8_t* data, std::size_t size) {
  return DescriptionChecksumUpdate(0, data, size);  // initial value 0
}

}  // namespace qv
