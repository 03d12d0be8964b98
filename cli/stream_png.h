// PNG pictures of decoded head planes: one 1-bit picture per head and a two-colour composite.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/stream_decoder.h"

namespace qv::cli::stream {

// 1-bit greyscale PNG of a plane: dots black on white.
std::vector<std::uint8_t> HeadPng(const HeadPlane& plane);
// Palette PNG of both heads: Head 2 dots red, Head 1 dots black over them, white elsewhere.
std::vector<std::uint8_t> CompositePng(const std::array<HeadPlane, 2>& heads);

// Writes bytes to path; false when the file cannot be written (a part written is removed).
bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace qv::cli::stream
