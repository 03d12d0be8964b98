// Little-endian reads and writes of fixed-width integers in byte buffers: stored and exchanged
// records keep this byte order whatever the machine's own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace qv::le {

// The unsigned integer of sizeof(T) bytes at `at`, lowest byte first, as T (two's complement
// for signed T). The caller makes sure the bytes are there.
template <typename T, typename Byte>
constexpr T Read(const Byte* at) {
  static_assert(std::is_integral_v<T> && sizeof(Byte) == 1);
  using U = std::make_unsigned_t<T>;
  U value = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i)
    value = static_cast<U>(value | static_cast<U>(static_cast<U>(static_cast<std::uint8_t>(at[i])) << (8 * i)));
  return static_cast<T>(value);
}

// Writes value at `at` as sizeof(T) bytes, lowest first.
template <typename T, typename Byte>
constexpr void Write(Byte* at, T value) {
  static_assert(std::is_integral_v<T> && sizeof(Byte) == 1);
  using U = std::make_unsigned_t<T>;
  const U bits = static_cast<U>(value);
  for (std::size_t i = 0; i < sizeof(T); ++i) at[i] = static_cast<Byte>(static_cast<std::uint8_t>(bits >> (8 * i)));
}

template <typename Byte>
constexpr std::uint16_t Read16(const Byte* at) { return Read<std::uint16_t>(at); }
template <typename Byte>
constexpr std::uint32_t Read32(const Byte* at) { return Read<std::uint32_t>(at); }
template <typename Byte>
constexpr std::int16_t ReadSigned16(const Byte* at) { return Read<std::int16_t>(at); }
template <typename Byte>
constexpr std::int32_t ReadSigned32(const Byte* at) { return Read<std::int32_t>(at); }
template <typename Byte>
constexpr void Write16(Byte* at, std::uint16_t value) { Write(at, value); }
template <typename Byte>
constexpr void Write32(Byte* at, std::uint32_t value) { Write(at, value); }

}  // namespace qv::le
