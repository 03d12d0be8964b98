// The colour popup's 64 colours (CColorPopup, 155): eight columns of eight cells, base colours
// first, then light-to-dark ramps; which cell a colour is, and the colour of a cell's marks.
#pragma once

#include <array>
#include <cstdint>

namespace qv::image {

inline constexpr int kColourPopupId = 155;
inline constexpr int kPaletteCells = 64;
inline constexpr int kPaletteRows = 8;
inline constexpr int kFirstCellId = 1074;  // cell i is control 1074 + i, down the columns
inline constexpr int kMoreColoursId = 1073;

// 0x00BBGGRR of cell i: column i ÷ 8, row i mod 8.
std::uint32_t PaletteColour(int cell);
// The cell holding the colour, −1 when it is not in the palette.
int PaletteCell(std::uint32_t colour);
// The hot frame and the selected dot: white on black and the darkest greys, else black.
std::uint32_t CellMarkColour(int cell);

// The colour handed to the popup and back, and where the button that opened it is (screen).
struct ColourChoice {
  std::uint32_t colour = 0;
  int buttonLeft = 0, buttonTop = 0, buttonRight = 0, buttonBottom = 0;
};

}  // namespace qv::image
