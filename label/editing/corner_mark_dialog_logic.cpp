// Working values of the corner-mark dialog.
#include "label/editing/corner_mark_dialog_logic.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "label/editing/editor_texts.h"

namespace qv::image {
namespace {

// x + 0.5 with the fraction dropped.
int RoundTenths(float value) { return static_cast<int>(value * 10.0f + 0.5f); }

// Keeps a text, a value and an up-down position for each dialog row while the user edits, and
// writes to the settings only on acceptance. Typing clamps the value but leaves the text alone;
// stepping starts from the position and rewrites the texts from the values. Acceptance goes back
// to the texts and parses them more strictly than typing does, so a text outside the range can
// stand beside a clamped value until it is refused.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Leading number of the text, 0 when there is none (what a C runtime's atof gives).
float LeadingNumber(std::string_view text) {
  const std::string copy(text);
  return static_cast<float>(std::strtod(copy.c_str(), nullptr));
}

// The whole text as a number; empty counts as 0.
std::optional<float> WholeNumber(std::string_view text) {
  text = Trimmed(text);
  if (text.empty()) return 0.0f;
  const std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  // Anything left after the number refuses it: "1.5mm" is no number here, while LeadingNumber
  // takes 1.5 from it.
  if (end == copy.c_str() || *end != '\0') return std::nullopt;
  return static_cast<float>(value);
}

}  // namespace

const std::array<CornerMarkDialogLogic::RowSpec, CornerMarkDialogLogic::kRowCount>& CornerMarkDialogLogic::Rows() {
  // Entries stand in the order of the Row enum, which indexes them. The third field maps to the
  // document's different order, so DistanceX fills dimensions[2]. Up-down limits are ten times the
  // typed ones: 0.1 to 100 becomes 1 to 1000.
  static const std::array<RowSpec, kRowCount> rows = {{
      {1003, 1025, 2, 0.1f, 100.0f, 1, 1000, 4},
      {1004, 1026, 3, 0.1f, 100.0f, 1, 1000, 4},
      {1005, 1027, 4, 1.0f, 100.0f, 10, 1000, 4},
      {1006, 1028, 5, 1.0f, 100.0f, 10, 1000, 4},
      {1007, 1029, 0, 0.1f, 10.0f, 1, 100, 3},
      {1008, 1030, 1, 0.1f, 10.0f, 1, 100, 3},
  }};
  return rows;
}

CornerMarkDialogLogic::CornerMarkDialogLogic(const CornerMarkSettings& settings) : method_(settings.drawMethod) {
  for (int row = 0; row < kRowCount; ++row) {
    // Taken over without clamping or rounding: 0.25 stays 0.25 while its up-down position becomes
    // 3.
    values_[row] = settings.dimensions[Rows()[row].documentIndex];
    positions_[row] = RoundTenths(values_[row]);
  }
  refreshTexts();
}

void CornerMarkDialogLogic::typed(Row row, std::string_view text) {
  texts_[row] = std::string(text);
  // An empty edit gives 0 although that lies below each row's lower limit; accept also reads it as
  // 0 and then refuses it by range.
  if (Trimmed(text).empty()) {
    values_[row] = 0.0f;
    positions_[row] = 0;
    return;
  }
  const RowSpec& spec = Rows()[row];
  const float clamped = std::clamp(LeadingNumber(text), spec.low, spec.high);
  // The value follows the rounded position: "2.37" gives position 24 and value 2.4, yet the text
  // stays and accept stores 2.37.
  positions_[row] = RoundTenths(clamped);
  values_[row] = static_cast<float>(positions_[row]) * 0.1f;
}

void CornerMarkDialogLogic::stepped(Row row, int step) {
  const RowSpec& spec = Rows()[row];
  positions_[row] = std::clamp(positions_[row] + step, spec.upDownLow, spec.upDownHigh);
  values_[row] = static_cast<float>(positions_[row]) * 0.1f;
  // Rewrites the other rows too, so a "500" typed into a distance turns into the clamped "100".
  refreshTexts();
}

void CornerMarkDialogLogic::chooseDrawMethod(int method) { method_ = method == 0 ? 0 : 1; }

std::string CornerMarkDialogLogic::lineWidthLabel() const {
  return method_ == 0 ? text::kHorizontalLineWidth : text::kLineWidth;
}

std::optional<CornerMarkDialogLogic::Refusal> CornerMarkDialogLogic::accept(CornerMarkSettings& settings) {
  // Collects the numbers first, so that a refusal in a later row leaves both the settings and
  // values_ as they were.
  std::array<float, kRowCount> read{};
  for (int row = 0; row < kRowCount; ++row) {
    const RowSpec& spec = Rows()[row];
    const std::optional<float> number = WholeNumber(texts_[row]);
    if (!number) return Refusal{static_cast<Row>(row), text::kEnterNumber};
    if (*number < spec.low || *number > spec.high)
      return Refusal{static_cast<Row>(row), FormatNumberRange(Format(spec.low), Format(spec.high))};
    read[row] = *number;
  }
  for (int row = 0; row < kRowCount; ++row) {
    values_[row] = read[row];
    settings.dimensions[Rows()[row].documentIndex] = read[row];
  }
  settings.drawMethod = method_;
  return std::nullopt;
}

std::string CornerMarkDialogLogic::Format(float value) {
  char buffer[32];
  // Six significant digits hide the float's rounding error and drop trailing zeros: 0.1f shows as
  // "0.1" and 10.0f as "10".
  std::snprintf(buffer, sizeof buffer, "%.6g", static_cast<double>(value));
  return buffer;
}

void CornerMarkDialogLogic::refreshTexts() {
  for (int row = 0; row < kRowCount; ++row) texts_[row] = Format(values_[row]);
}

}  // namespace qv::image
