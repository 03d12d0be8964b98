// Little-endian integer and float fields at fixed offsets of a byte buffer.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace qv::image {

// Reads and writes little-endian numbers one byte at a time, so the result does not depend on the
// host's byte order and the pointer needs no alignment. Signed and float forms go through the
// unsigned ones and keep the bit pattern. The caller makes sure that two or four bytes are there,
// since no length is passed.
inline std::uint32_t LoadU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
inline std::int32_t LoadI32(const std::uint8_t* p) { return static_cast<std::int32_t>(LoadU32(p)); }
inline std::uint16_t LoadU16(const std::uint8_t* p) {
  // Both bytes promote to int before the shift; bytes 0x34, 0x12 give 0x1234.
  return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
inline std::int16_t LoadI16(const std::uint8_t* p) { return static_cast<std::int16_t>(LoadU16(p)); }
inline float LoadF32(const std::uint8_t* p) { return std::bit_cast<float>(LoadU32(p)); }

inline void StoreU32(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
  p[2] = static_cast<std::uint8_t>(v >> 16);
  p[3] = static_cast<std::uint8_t>(v >> 24);
}
inline void StoreI32(std::uint8_t* p, std::int32_t v) { StoreU32(p, static_cast<std::uint32_t>(v)); }
inline void StoreU16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void StoreF32(std::uint8_t* p, float v) { StoreU32(p, std::bit_cast<std::uint32_t>(v)); }

}  // namespace qv::image
