// Row code: a run of equal bytes becomes a repeat of at most 126 bytes; everything else is
// gathered into literal runs of at most 127 bytes. The next equal pair and the length of a
// run are found eight bytes at a time, since halftoned rows are long stretches of literals.
#include "engine/row_code.h"

#include <algorithm>
#include <cstring>

namespace qv::engine {
namespace {

constexpr std::uint64_t kLowBits = 0x0101010101010101;
constexpr std::uint64_t kHighBits = 0x8080808080808080;
constexpr std::size_t kMostRepeated = 126;
constexpr std::size_t kMostLiteral = 127;

std::uint64_t LoadWord(const std::uint8_t* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// The byte index of the lowest set bit (little-endian: the first byte in memory).
std::size_t FirstByteOf(std::uint64_t bits) { return static_cast<std::size_t>(__builtin_ctzll(bits)) / 8; }

// The first position j ≥ i with data[j] == data[j + 1], or size when there is none.
std::size_t NextEqualPair(const std::uint8_t* data, std::size_t i, std::size_t size) {
  for (; i + 9 <= size; i += 8) {
    const std::uint64_t difference = LoadWord(data + i) ^ LoadWord(data + i + 1);
    // Flags zero bytes; the lowest flag is always a true one (false flags only sit above it).
    const std::uint64_t zeroBytes = (difference - kLowBits) & ~difference & kHighBits;
    if (zeroBytes) return i + FirstByteOf(zeroBytes);
  }
  for (; i + 1 < size; ++i)
    if (data[i] == data[i + 1]) return i;
  return size;
}

// How many bytes after position j repeat data[j] (at least 1 is known), at most 126.
std::size_t RepeatCount(const std::uint8_t* data, std::size_t j, std::size_t size) {
  const std::uint8_t value = data[j];
  const std::uint8_t* after = data + j + 1;
  const std::size_t limit = std::min(kMostRepeated, size - j - 1);
  const std::uint64_t pattern = value * kLowBits;
  std::size_t count = 1;
  for (; count + 8 <= limit; count += 8) {
    const std::uint64_t difference = LoadWord(after + count) ^ pattern;
    if (difference) return count + FirstByteOf(difference);
  }
  while (count < limit && after[count] == value) ++count;
  return count;
}

}  // namespace

std::size_t EncodeRow(const std::uint8_t* data, std::size_t size, std::uint8_t* out) {
  std::uint8_t* write = out;
  std::size_t literalStart = 0;
  std::size_t literalLength = 0;
  auto closeLiteral = [&] {
    if (literalLength == 0) return;
    *write++ = static_cast<std::uint8_t>(literalLength - 1);
    std::memcpy(write, data + literalStart, literalLength);
    write += literalLength;
    literalLength = 0;
  };
  std::size_t i = 0;
  while (i < size) {
    // Bytes up to the next equal pair (the last byte has no next one) join the literal runs.
    const std::size_t pair = NextEqualPair(data, i, size);
    while (i < pair) {
      if (literalLength == kMostLiteral) closeLiteral();
      if (literalLength == 0) literalStart = i;
      const std::size_t take = std::min(kMostLiteral - literalLength, pair - i);
      literalLength += take;
      i += take;
    }
    if (pair == size) break;
    closeLiteral();
    const std::size_t count = RepeatCount(data, pair, size);
    *write++ = static_cast<std::uint8_t>(1 - static_cast<int>(count));
    *write++ = data[pair];
    i = pair + count;  // what is left of the run is examined anew
  }
  closeLiteral();
  return static_cast<std::size_t>(write - out);
}

}  // namespace qv::engine
