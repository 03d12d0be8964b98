// Placeholders in the text of label text objects, filled in for each label of a batch:
// {column} a value of the current row, {#} the label's running number, {#:0000} the number
// with leading zeros to that width, {{ and }} braces. Outside a batch the text prints as typed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv::image {

// What one label's placeholders stand for. Texts are UTF-8.
struct PlaceholderValues {
  const std::vector<std::string>* columns = nullptr;  // names; null: a batch without a table
  const std::vector<std::string>* row = nullptr;      // this label's values, as many as columns
  long long number = 1;                               // running number of the label
};

// The text with its placeholders filled in, or nullopt with error set: an unknown column (the
// error names it and lists the columns), a brace left open or closed without opening, an empty
// {} or a number format other than zeros.
std::optional<std::string> ExpandPlaceholders(std::string_view text, const PlaceholderValues& values,
                                              std::string& error);

}  // namespace qv::image
