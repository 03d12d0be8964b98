// Numbers in the property pages' edits and the data exchange checks.
#include "label/properties/property_values.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "label/editing/editor_texts.h"
#include "label/properties/property_texts.h"

namespace qv::image {
namespace {

// Reads numbers from edit texts in two ways. The Leading functions are lenient, take what stands
// at the start of the text and suit values that must follow each keystroke. The Check functions
// are strict, need the whole text to be valid and return a Refusal, so an empty result means the
// text is accepted.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The whole text as a number: nothing may follow it but blanks; empty is no number.
std::optional<double> WholeReal(std::string_view text) {
  // strtod needs a terminated string, which a string_view does not promise.
  const std::string copy(Trimmed(text));
  if (copy.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  // "1,5" stops at the comma and "abc" at its first letter. The isfinite test turns away "nan",
  // "inf" and numbers too large for a double.
  if (end == copy.c_str() || *end != '\0' || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<long long> WholeInteger(std::string_view text) {
  const std::string copy(Trimmed(text));
  if (copy.empty()) return std::nullopt;
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would refuse
  // a good number.
  errno = 0;
  const long long value = std::strtoll(copy.c_str(), &end, 10);
  if (end == copy.c_str() || *end != '\0' || errno == ERANGE) return std::nullopt;
  return value;
}

std::string Replaced(std::string message, const std::string& first, const std::string& second = {}) {
  if (const auto at = message.find("%1"); at != std::string::npos) message.replace(at, 2, first);
  if (const auto at = message.find("%2"); at != std::string::npos) message.replace(at, 2, second);
  return message;
}

}  // namespace

std::string FormatReal(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6g", static_cast<double>(value));
  return buffer;
}

float LeadingReal(std::string_view text) {
  const std::string copy(text);
  const double value = std::strtod(copy.c_str(), nullptr);
  // strtod also accepts "nan" and "inf", which must not reach the rounding in the pages.
  return std::isfinite(value) ? static_cast<float>(value) : 0.0f;
}

int LeadingInteger(std::string_view text) {
  const std::string copy(text);
  const long long value = std::strtoll(copy.c_str(), nullptr, 10);
  // strtoll already stops at the limits of long long on overflow, so a longer run of digits ends
  // up at INT_MAX or INT_MIN too.
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

bool IsBlank(std::string_view text) { return Trimmed(text).empty(); }

int RoundToTenths(float value) { return static_cast<int>(std::lround(static_cast<double>(value) * 10.0)); }

std::optional<Refusal> CheckReal(int controlId, std::string_view text, float low, float high) {
  const std::optional<double> number = WholeReal(text);
  // Despite the parameter named text, text:: means the namespace, as a name before :: is not
  // looked up among variables.
  if (!number) return Refusal{controlId, text::kEnterNumber};
  // The value as the page would keep it, a float.
  const float value = static_cast<float>(*number);
  // Comparing as double would refuse "0.1" for a low limit of 0.1f, because that float lies
  // slightly above 0.1.
  if (value < low || value > high) return Refusal{controlId, FormatNumberRange(FormatReal(low), FormatReal(high))};
  return std::nullopt;
}

std::optional<Refusal> CheckInteger(int controlId, std::string_view text, int low, int high) {
  const std::optional<long long> number = WholeInteger(text);
  if (!number) return Refusal{controlId, text::kEnterInteger};
  // Compared as long long, so 5000000000 is refused rather than cut down to 32 bits first.
  if (*number < low || *number > high)
    return Refusal{controlId, Replaced(text::kEnterIntegerRange, std::to_string(low), std::to_string(high))};
  return std::nullopt;
}

std::optional<Refusal> CheckMaxChars(int controlId, std::string_view text, int maxChars) {
  int characters = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so "あ" with its three bytes
  // counts once.
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xc0) != 0x80) ++characters;
  if (characters > maxChars) return Refusal{controlId, Replaced(text::kEnterAtMostChars, std::to_string(maxChars))};
  return std::nullopt;
}

}  // namespace qv::image
