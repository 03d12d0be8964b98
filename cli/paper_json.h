// The paper record's fields by their command-line and JSON names, and a paper as a JSON object.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "cli/json_writer.h"
#include "common/paper_record.h"

namespace qv::cli {

// One field of the paper record. The paper name is text (get/set are null for it); every other
// field is a whole number in the record's own unit (micrometres, mm, 0.1 mm, 0.01 mm, steps).
struct PaperField {
  const char* name;
  bool isName;
  std::int64_t min;  // the values the record allows
  std::int64_t max;
  std::int64_t (*get)(const PaperRecord& paper);
  void (*set)(PaperRecord& paper, std::int64_t value);
};

// Every field in record order: record_size, name, width, length, margins, adjustments, ...
const std::vector<PaperField>& PaperFields();
// The field with that name, or null.
const PaperField* FindPaperField(std::string_view name);

// Writes the paper as an object of all its fields; with an index, "index" and "number"
// (257 + index) come first.
void WritePaperJson(JsonWriter& json, const PaperRecord& paper, std::optional<int> index = std::nullopt);

}  // namespace qv::cli
