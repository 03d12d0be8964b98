// The byte layout of the description cache: one block, little-endian, references as offsets.
//
// Header (88 bytes):
//   0 u32 block size      4 "QVDC"            8 u16 block checksum (taken with this field 0)
//  10 u16 0              12 u16 version 4     14 u16 description checksum
//  16 i32 model code     20 i32 colour device
//  24 u32 path offset    28 u32 path length in UTF-16 units (stored little-endian)
//  32 u32 features offset  36 u32 feature count
//  40 i32 feature table[5] (-1: none)          60 … 87 zero
// Feature (24 bytes): u32 name offset, u32 name length, i32 index, i32 resolved default,
//   u32 options offset, u32 option count.
// Option (40 bytes): u32 offset and u32 length of name, translation, value and second value,
//   i32 requires-page-region flag, u8 has translation, u8 has value, u16 0.
// The features follow the header, then all options, then the string bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "common/description.h"

namespace qv {

inline constexpr std::size_t kDescriptionCacheHeaderSize = 88;
inline constexpr std::size_t kDescriptionCacheFeatureSize = 24;
inline constexpr std::size_t kDescriptionCacheOptionSize = 40;
inline constexpr std::size_t kDescriptionCacheChecksumOffset = 8;
inline constexpr std::size_t kDescriptionCacheVersionOffset = 12;
// Far above any real description; a larger file is not a cache of ours.
inline constexpr std::size_t kDescriptionCacheMaxSize = 16u << 20;

// The block for a parsed description; nothing when it would exceed kDescriptionCacheMaxSize.
std::optional<std::vector<std::uint8_t>> FlattenDescription(const Description& description);

// The description held in a block, or null when anything in it is out of place.
std::unique_ptr<Description> UnflattenDescription(const std::uint8_t* block, std::size_t size);

// The block's own checksum: the description checksum taken with the checksum field as zero.
std::uint16_t DescriptionCacheBlockChecksum(const std::uint8_t* block, std::size_t size);

}  // namespace qv
