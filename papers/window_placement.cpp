// Reading and writing the main window's stored placement.
#include "papers/window_placement.h"

#include <charconv>
#include <cstdio>
#include <vector>

namespace qv::papers {

// Turns a window placement into one line of ten numbers and back, and picks the placement a
// start-up applies. PlacementToRestore reads the stored text through ParseWindowPos, which expects
// the fields in the order FormatWindowPos writes them, so the two must change together. Text that
// does not parse gives no placement at all, not a partly filled one.
std::string FormatWindowPos(const WindowPlacement& p) {
  char text[160];
  // Ten numbers of at most 11 characters, nine commas and the terminator stay within 120 bytes, so
  // nothing is cut off.
  std::snprintf(text, sizeof text, "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d", p.flags, p.showCommand, p.minX, p.minY, p.maxX,
                p.maxY, p.left, p.top, p.right, p.bottom);
  return text;
}

std::optional<WindowPlacement> ParseWindowPos(std::string_view text) {
  std::vector<long long> numbers;
  std::size_t start = 0;
  while (true) {
    std::size_t comma = text.find(',', start);
    std::string_view field = text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    long long value = 0;
    auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // The whole field must be a number: from_chars takes no leading blank or plus sign, and "12x"
    // stops early. A trailing comma leaves an empty last field, which fails too.
    if (field.empty() || error != std::errc() || end != field.data() + field.size()) return std::nullopt;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    numbers.push_back(value);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (numbers.size() != 10 || numbers[0] < 0 || numbers[1] < 0) return std::nullopt;
  WindowPlacement p;
  p.flags = static_cast<unsigned>(numbers[0]);
  p.showCommand = static_cast<unsigned>(numbers[1]);
  p.minX = static_cast<int>(numbers[2]);
  p.minY = static_cast<int>(numbers[3]);
  p.maxX = static_cast<int>(numbers[4]);
  p.maxY = static_cast<int>(numbers[5]);
  p.left = static_cast<int>(numbers[6]);
  p.top = static_cast<int>(numbers[7]);
  p.right = static_cast<int>(numbers[8]);
  p.bottom = static_cast<int>(numbers[9]);
  // A window without width or height could never be seen again.
  if (static_cast<long long>(p.right) - p.left <= 0 || static_cast<long long>(p.bottom) - p.top <= 0) return std::nullopt;
  return p;
}

std::optional<WindowPlacement> PlacementToRestore(std::string_view stored, unsigned showCommand) {
  std::optional<WindowPlacement> placement = ParseWindowPos(stored);
  // A stored maximized window (3) stays maximized on a normal start (1), but a minimized start (2)
  // overrides it.
  if (placement && showCommand != kShowNormal) placement->showCommand = showCommand;
  return placement;
}

}  // namespace qv::papers
