// The two printer models, and their codes in the records and names that tell them apart.
#pragma once

#include <optional>
#include <string_view>

namespace qv {

// The two-head QV-620 prints with Head 1 and Head 2; the one-head QV-610 with one head, whose
// values live in the Head 2 slots of the paper record.
enum class PrinterModel { TwoHead,
                          OneHead };

// Model code of the job settings and the printer description.
inline constexpr int kModelCodeTwoHead = 1;  // QV-620
inline constexpr int kModelCodeOneHead = 2;  // QV-610

// Driver names by which the paper tool tells a printer's model.
inline constexpr char kTwoHeadDriverName[] = "ZAM QV-620";
inline constexpr char kOneHeadDriverName[] = "ZAM QV-610";

constexpr int ModelCode(PrinterModel model) {
  return model == PrinterModel::OneHead ? kModelCodeOneHead : kModelCodeTwoHead;
}

// Only code 2 is the one-head model; any other code, valid or damaged, prints as two-head.
constexpr PrinterModel ModelFromCode(int code) {
  return code == kModelCodeOneHead ? PrinterModel::OneHead : PrinterModel::TwoHead;
}

constexpr bool IsKnownModelCode(int code) { return code == kModelCodeTwoHead || code == kModelCodeOneHead; }

constexpr std::string_view DriverName(PrinterModel model) {
  return model == PrinterModel::OneHead ? kOneHeadDriverName : kTwoHeadDriverName;
}

// The model a driver name belongs to; none when it is neither.
constexpr std::optional<PrinterModel> ModelFromDriverName(std::string_view driver) {
  if (driver == kTwoHeadDriverName) return PrinterModel::TwoHead;
  if (driver == kOneHeadDriverName) return PrinterModel::OneHead;
  return std::nullopt;
}

constexpr int HeadCount(PrinterModel model) { return model == PrinterModel::OneHead ? 1 : 2; }

}  // namespace qv
