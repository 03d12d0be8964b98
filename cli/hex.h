// Bytes as hexadecimal text and back, as the data command shows and takes them.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/wintypes.h"

namespace qv::cli {

// Two lowercase digits per byte, no separators.
std::string ToHex(std::span<const BYTE> bytes);
// Digits of either case, two per byte, nothing else; nullopt for an odd count or any other
// character. An empty text is no bytes.
std::optional<std::vector<BYTE>> ParseHex(std::string_view text);

}  // namespace qv::cli
