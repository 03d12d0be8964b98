// How the property pages read and show numbers in their edits, and the framework's data
// exchange checks run on those texts when a page is left or applied.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qv::image {

// A float as an edit shows it ("%.6g": 10, -1.2, 0.1).
std::string FormatReal(float value);
// The leading number of the text as the C runtime reads it; 0 when there is none.
float LeadingReal(std::string_view text);
// The leading whole number of the text; 0 when there is none, held within 32 bits.
int LeadingInteger(std::string_view text);
// True when nothing but blanks is typed.
bool IsBlank(std::string_view text);
// value × 10 rounded to a whole tenth, halves away from zero.
int RoundToTenths(float value);

// A refusal of the data exchange: the control to focus and the framework's message.
struct Refusal {
  int controlId = 0;
  std::string message;
};

// The whole text as a real number in [low, high] (blanks round it allowed).
std::optional<Refusal> CheckReal(int controlId, std::string_view text, float low, float high);
// The whole text as a whole number in [low, high].
std::optional<Refusal> CheckInteger(int controlId, std::string_view text, int low, int high);
// At most maxChars characters (UTF-8 text, counted as characters).
std::optional<Refusal> CheckMaxChars(int controlId, std::string_view text, int maxChars);

}  // namespace qv::image
