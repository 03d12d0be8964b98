// The printer's run-length row code: literal runs (header 0 … 0x7E) and repeats (0x81 … 0xFF).
#pragma once

#include <cstddef>
#include <cstdint>

namespace qv::engine {

// Largest code of a row of size bytes: no byte costs more than two (a lone pair "v v w" codes
// its first byte as a one-byte repeat).
inline constexpr std::size_t MaxRowCodeSize(std::size_t size) { return 2 * size; }

// Codes size bytes of data into out; returns the code's length.
std::size_t EncodeRow(const std::uint8_t* data, std::size_t size, std::uint8_t* out);

}  // namespace qv::engine
