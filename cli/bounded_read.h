// Reading a whole input that may never end (a device, a pipe, standard input) up to a bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <vector>

namespace qv::cli {

inline constexpr std::size_t kMegabyte = 1024 * 1024;
// Far above any job or picture of the largest paper; less from a device or pipe, which may be
// endless (/dev/zero).
inline constexpr std::size_t kMostFileBytes = 2048 * kMegabyte;
inline constexpr std::size_t kMostDeviceBytes = 64 * kMegabyte;

// Reads the whole input; false when it has more than limit bytes.
bool ReadBounded(std::istream& input, std::size_t limit, std::vector<std::uint8_t>& bytes);

}  // namespace qv::cli
