// The driver's job options as PPD options: keyword, texts, choices and the private field each
// sets. The PPD writer lists them and the raster filter applies the chosen ones.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/job_settings.h"
#include "common/printer_model.h"

namespace qv::cups {

struct PpdChoice {
  std::string keyword;   // ASCII choice keyword
  std::string text;      // English text
  std::string japanese;  // Japanese translation
  long value;            // the field's value for this choice
};

struct PpdOption {
  const char* keyword;   // "QVDrawType"
  const char* text;      // English text
  const char* japanese;  // Japanese translation
  long (*read)(const JobSettings& settings);
  void (*write)(JobSettings& settings, long value);
  std::vector<PpdChoice> choices;
};

// The options a printer of the model offers, in the order a print dialog shows them.
std::vector<PpdOption> JobOptions(PrinterModel model);

// The choice of option whose value is the setting's current value, or the nearest one
// (what a PPD's default is for a value between its steps).
const PpdChoice& ChoiceFor(const PpdOption& option, long value);

// Applies a chosen value: a listed choice keyword, else a number (out-of-range numbers are
// kept for the job-settings merge, which clamps them). False for a value that is neither.
bool ApplyChoice(const PpdOption& option, std::string_view value, JobSettings& settings);

}  // namespace qv::cups
