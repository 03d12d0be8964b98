// Parsing of whole numbers from the command line, with range checks.
#include "cli/number_argument.h"

#include <charconv>
#include <limits>

namespace qv::cli {

// Turns command-line text into a whole number by taking off the sign and then the 0x prefix,
// reading the rest as an unsigned magnitude, and checking the range once the sign is back.
// ParseDword takes the same path with 32-bit bounds.
std::optional<std::int64_t> ParseInteger(std::string_view text, std::int64_t min, std::int64_t max) {
  bool negative = false;
  if (!text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  // from_chars would accept a second sign; the digits must start right away.
  if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
  std::uint64_t magnitude = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  constexpr std::uint64_t kLimit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  // A negative number may be one larger in magnitude, so that -9223372036854775808 still passes.
  if (magnitude > kLimit + (negative ? 1 : 0)) return std::nullopt;
  // Negating while unsigned avoids signed overflow at that lowest value.
  const std::int64_t value = negative ? static_cast<std::int64_t>(0 - magnitude)
                                      : static_cast<std::int64_t>(magnitude);
  if (value < min || value > max) return std::nullopt;
  return value;
}

std::optional<std::uint32_t> ParseDword(std::string_view text) {
  const auto value = ParseInteger(text, std::numeric_limits<std::int32_t>::min(),
                                  std::numeric_limits<std::uint32_t>::max());
  if (!value) return std::nullopt;
  // The conversion wraps modulo 2^32: -1 becomes 4294967295.
  return static_cast<std::uint32_t>(*value);
}

}  // namespace qv::cli
