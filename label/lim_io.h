// Reading and writing label image files on disk: whole-file reads bounded by a size no label
// reaches, and saves that replace the old file only once the new one is complete.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qv::image {

// Larger than any label: 200 000 objects with their texts.
inline constexpr std::size_t kLargestLimFile = 64u << 20;

// The file's bytes; nullopt when it cannot be opened or read, is not a plain file, or is
// larger than kLargestLimFile (then tooLarge is set).
std::optional<std::vector<std::uint8_t>> ReadLimBytes(const std::string& path, bool* tooLarge = nullptr);

// Writes the bytes to a temporary file beside path and renames it over path. On failure the
// old file is untouched and the temporary file removed.
bool ReplaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace qv::image
