// Whole numbers given on the command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace qv::cli {

// Decimal ("-12", "4096") or hexadecimal with 0x ("0x1F"); nothing else, no spaces. nullopt when
// the text is not such a number or lies outside min … max.
std::optional<std::int64_t> ParseInteger(std::string_view text, std::int64_t min, std::int64_t max);

// A 32-bit stored value: 0 … 4294967295, or −2147483648 … −1 taken as its two's complement.
std::optional<std::uint32_t> ParseDword(std::string_view text);

}  // namespace qv::cli
