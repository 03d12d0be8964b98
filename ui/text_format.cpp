// printf-style formats of the string table and the dialogs' number reading.
#include "ui/text_format.h"

#include <limits>

namespace qv::ui {

// Expands string-table formats into UTF-16 text and reads decimal numbers back out of edit texts.
// Formatting walks the string once, copying plain characters and handing out the arguments
// strictly in order. Number reading gives either the whole value or nullopt, never the part read
// so far. The two functions share no state.
std::u16string FormatText(std::u16string_view format, std::initializer_list<FormatArgument> arguments) {
  std::u16string out;
  auto next = arguments.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    char16_t c = format[i];
    if (c != u'%' || i + 1 >= format.size()) {
      out += c;
      continue;
    }
    std::size_t j = i + 1;
    if (format[j] == u'%') {
      out += u'%';
      i = j;
      continue;
    }
    bool leftAlign = false;
    if (format[j] == u'-') {
      leftAlign = true;
      ++j;
    }
    std::size_t width = 0;
    while (j < format.size() && format[j] >= u'0' && format[j] <= u'9') width = width * 10 + (format[j++] - u'0');
    // A format that ends inside a conversion, such as "%-3", is copied as written from its percent
    // sign on, and no argument is used up.
    if (j >= format.size()) {
      out.append(format.substr(i));
      break;
    }
    std::u16string piece;
    // Taken before the conversion letter is looked at, so an unknown one such as %x uses up an
    // argument too.
    const FormatArgument* argument = next != arguments.end() ? &*next++ : nullptr;
    if (format[j] == u'd') {
      if (argument && std::holds_alternative<long>(*argument)) {
        for (char digit : std::to_string(std::get<long>(*argument))) piece += static_cast<char16_t>(digit);
      }
    } else if (format[j] == u's') {
      if (argument && std::holds_alternative<std::u16string_view>(*argument)) piece = std::get<std::u16string_view>(*argument);
    } else {
      // Not a conversion of ours: kept as written.
      out.append(format.substr(i, j - i + 1));
      i = j;
      continue;
    }
    // The width is a minimum: 7 under %3d gives two spaces and 7, under %-3d the spaces follow,
    // and 1234 stays whole. A missing argument still gives the full width in spaces.
    if (piece.size() < width) {
      std::u16string pad(width - piece.size(), u' ');
      piece = leftAlign ? piece + pad : pad + piece;
    }
    out += piece;
    i = j;
  }
  return out;
}

std::optional<long> ParseDialogNumber(std::u16string_view text, bool isSigned) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  bool negative = false;
  if (isSigned && i < text.size() && text[i] == u'-') {
    negative = true;
    ++i;
  }
  // Blank text and a lone minus sign end here instead of reading as 0.
  if (i >= text.size()) return std::nullopt;
  long value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
    // Tested before the multiplication with room for a digit of 9, so neither the next step nor
    // the final negation can overflow.
    if (value > (std::numeric_limits<long>::max() - 9) / 10) return std::nullopt;
    value = value * 10 + (text[i] - u'0');
  }
  return negative ? -value : value;
}

}  // namespace qv::ui
