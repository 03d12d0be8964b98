// The fields of the job settings by name (public dm* fields, the private part's fields, the
// colour adjustment's ca* fields), each with its range: shared by the command line and the pages.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/job_settings.h"

namespace qv {

enum class SettingsFieldKind {
  Number,           // a whole number
  Colour,           // a COLORREF, 0x00BBGGRR
  Text,             // a UTF-16 name of the public part (dmDeviceName, dmFormName)
  ColorAdjustment,  // the colour adjustment record: its fields are ColorAdjustmentFields()
  Paper,            // the paper copy: a record of its own (the command line's PaperFields())
};

struct SettingsField {
  const char* name;
  SettingsFieldKind kind;
  int count;         // elements of an array (custom_colours 16, area 4), else 1
  std::int64_t min;  // values the field allows (Number and Colour)
  std::int64_t max;
  // Number and Colour fields; element is 0 … count − 1.
  std::int64_t (*get)(const JobSettings& settings, int element);
  void (*set)(JobSettings& settings, int element, std::int64_t value);
  // Text fields: the name up to its terminator; setText truncates to 31 units and zero-fills.
  std::u16string (*getText)(const JobSettings& settings);
  void (*setText)(JobSettings& settings, std::u16string_view text);
};

// In record order.
const std::vector<SettingsField>& PublicSettingsFields();
const std::vector<SettingsField>& PrivateSettingsFields();
const std::vector<SettingsField>& ColorAdjustmentFields();

// The field of that name in one of the tables, or null.
const SettingsField* FindSettingsField(const std::vector<SettingsField>& fields, std::string_view name);

}  // namespace qv
