// Filling in a label text's placeholders.
#include "label/placeholders.h"

#include <algorithm>

namespace qv::image {
namespace {

// Copies a label text from left to right, replacing each braced name with its value.
// ExpandPlaceholders finds the braces and hands the name to Fill, which gives the running number,
// through Number when a width is asked for, or a value from the row. The first failure sets error
// and ends with nullopt; on success error is left untouched. Inserted values are not scanned
// again, so braces inside them print as they are.
constexpr std::string_view kNumber = "#";
// Widths beyond this are typing mistakes rather than serial numbers.
constexpr std::size_t kWidestNumber = 18;

std::string ColumnList(const std::vector<std::string>* columns) {
  if (columns == nullptr || columns->empty()) return "there is no table";
  std::string list = "the columns are ";
  for (std::size_t i = 0; i < columns->size(); ++i) list += (i ? ", " : "") + (*columns)[i];
  return list;
}

std::optional<std::string> Number(std::string_view format, long long number, std::string& error) {
  std::string digits = std::to_string(number < 0 ? -number : number);
  // The empty test is needed because all_of accepts an empty range.
  if (format.empty() || format.size() > kWidestNumber ||
      !std::all_of(format.begin(), format.end(), [](char c) { return c == '0'; })) {
    error = "{#:" + std::string(format) + "}: the width of a number is written as zeros, e.g. {#:0000}";
    return std::nullopt;
  }
  // Pads but never cuts: with 0000, 7 gives 0007, 12345 stays whole and -7 gives -0007.
  if (digits.size() < format.size()) digits.insert(0, format.size() - digits.size(), '0');
  return number < 0 ? "-" + digits : digits;
}

std::optional<std::string> Fill(std::string_view name, const PlaceholderValues& values, std::string& error) {
  if (name.empty()) {
    error = "{} names nothing (write {{}} for braces)";
    return std::nullopt;
  }
  // Number forms come first, so a column named # cannot be reached.
  if (name == kNumber) return std::to_string(values.number);
  if (name.substr(0, 2) == "#:") return Number(name.substr(2), values.number, error);
  if (values.columns != nullptr && values.row != nullptr) {
    // Names must match exactly; of duplicate columns the first wins.
    const auto found = std::find(values.columns->begin(), values.columns->end(), name);
    if (found != values.columns->end()) {
      const auto index = static_cast<std::size_t>(found - values.columns->begin());
      if (index < values.row->size()) return (*values.row)[index];
    }
  }
  error = "unknown column \"" + std::string(name) + "\" in {" + std::string(name) + "} (" +
          ColumnList(values.columns) + ")";
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ExpandPlaceholders(std::string_view text, const PlaceholderValues& values,
                                              std::string& error) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    // Doubled braces are tested before single ones: with number 7, {{{#}}} gives {7}.
    if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
      out += c;
      i += 2;
      continue;
    }
    if (c == '}') {
      error = "a } without its { (write }} for a brace)";
      return std::nullopt;
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    // Looks for either brace, so a second { before the } is an error and not part of the name.
    const std::size_t close = text.find_first_of("{}", i + 1);
    if (close == std::string_view::npos || text[close] != '}') {
      error = "a { is not closed (write {{ for a brace)";
      return std::nullopt;
    }
    const std::optional<std::string> value = Fill(text.substr(i + 1, close - i - 1), values, error);
    if (!value) return std::nullopt;
    out += *value;
    i = close + 1;
  }
  return out;
}

}  // namespace qv::image
