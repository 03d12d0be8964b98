// PNG pictures of decoded head planes: one 1-bit picture per head and the heads' composite.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "stream/head_picture.h"
#include "stream/stream_decoder.h"

namespace qv::stream {

// 1-bit greyscale PNG of a plane: dots black on white.
std::vector<std::uint8_t> HeadPng(const HeadPlane& plane);
// 2-bit palette PNG of a head picture: white, Head 1's colour, Head 2's.
std::vector<std::uint8_t> PicturePng(const HeadPicture& picture);
// The palette PNG of both planes' picture with every dot drawn (a head not in use has none).
std::vector<std::uint8_t> CompositePng(const std::array<HeadPlane, 2>& heads, const HeadColours& colours);

// Writes bytes to path; false when the file cannot be written (a part written is removed).
bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace qv::stream
