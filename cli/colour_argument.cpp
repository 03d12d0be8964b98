// Parsing head colours from the command line.
#include "cli/colour_argument.h"

#include <cctype>

#include "common/ribbon_colours.h"

namespace qv::cli {
namespace {

// Turns a head-colour option into one colour per head and lists the accepted spellings.
// ParseHeadColours splits the text at its first comma and gives each part to ParseColour, which
// tries the names in kRibbonColours before the # form. HeadColourChoices walks the same table, so
// a new entry is both accepted and listed.
bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for negative values other than EOF, hence the casts.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const int lower = std::tolower(static_cast<unsigned char>(c));
  return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// One colour as 0x00BBGGRR.
std::optional<std::uint32_t> ParseColour(std::string_view text) {
  for (const RibbonColour& colour : kRibbonColours) {
    if (SameLetters(text, colour.keyword)) return colour.value;
  }
  // Exactly six digits follow the #, so rgb stays within 24 bits.
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  std::uint32_t rgb = 0;
  for (std::size_t i = 1; i < text.size(); ++i) {
    const int digit = HexDigit(text[i]);
    if (digit < 0) return std::nullopt;
    // "#FF8000" builds 0xFF8000, which the return below turns into 0x0080FF.
    rgb = (rgb << 4) | static_cast<std::uint32_t>(digit);
  }
  // Typed as red, green, blue; kept with red in the low byte.
  return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | (rgb >> 16);
}

}  // namespace

std::optional<stream::HeadColours> ParseHeadColours(std::string_view text) {
  const std::size_t comma = text.find(',');
  // Without a comma, the npos length takes the whole text.
  const std::optional<std::uint32_t> first = ParseColour(text.substr(0, comma));
  if (!first) return std::nullopt;
  if (comma == std::string_view::npos) return stream::HeadColours{*first, *first};
  const std::optional<std::uint32_t> second = ParseColour(text.substr(comma + 1));
  if (!second) return std::nullopt;
  return stream::HeadColours{*first, *second};
}

std::string HeadColourChoices() {
  std::string choices;
  for (const RibbonColour& colour : kRibbonColours) {
    for (const char* c = colour.keyword; *c != '\0'; ++c) choices += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    choices += ", ";
  }
  // Drops the last ", "; the table must have at least one entry.
  choices.erase(choices.size() - 2);
  return choices + " or #RRGGBB";
}

}  // namespace qv::cli
