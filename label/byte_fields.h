// Fields of the label image's records at fixed offsets: the common little-endian integers, and
// single-precision floats through their 32-bit patterns.
#pragma once

#include <bit>
#include <cstdint>

#include "platform/base/little_endian.h"

namespace qv::image {

inline std::uint32_t LoadU32(const std::uint8_t* p) { return le::Read32(p); }
inline std::int32_t LoadI32(const std::uint8_t* p) { return le::ReadSigned32(p); }
inline std::uint16_t LoadU16(const std::uint8_t* p) { return le::Read16(p); }
inline std::int16_t LoadI16(const std::uint8_t* p) { return le::ReadSigned16(p); }
inline float LoadF32(const std::uint8_t* p) { return std::bit_cast<float>(le::Read32(p)); }

inline void StoreU32(std::uint8_t* p, std::uint32_t v) { le::Write32(p, v); }
inline void StoreI32(std::uint8_t* p, std::int32_t v) { le::Write(p, v); }
inline void StoreU16(std::uint8_t* p, std::uint16_t v) { le::Write16(p, v); }
inline void StoreF32(std::uint8_t* p, float v) { le::Write32(p, std::bit_cast<std::uint32_t>(v)); }

}  // namespace qv::image
