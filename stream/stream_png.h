// PNG pictures of decoded head planes: one 1-bit picture per head and a two-colour composite.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "stream/stream_decoder.h"

namespace qv::stream {

// 1-bit greyscale PNG of a plane: dots black on white.
std::vector<std::uint8_t> HeadPng(const HeadPlane& plane);
// The colour each head's dots are drawn in, 0x00BBGGRR, Head 1 first.
using HeadColours = std::array<std::uint32_t, 2>;
// A stream does not say what ribbons the heads carry: black for Head 1, red for Head 2.
inline constexpr HeadColours kStreamHeadColours = {0x000000, 0x0000FF};

// Palette PNG of both heads on white: Head 2 dots in its colour, Head 1 dots in its own over them.
std::vector<std::uint8_t> CompositePng(const std::array<HeadPlane, 2>& heads, const HeadColours& colours);

// Writes bytes to path; false when the file cannot be written (a part written is removed).
bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace qv::stream
