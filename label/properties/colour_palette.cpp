// The colour popup's palette.
#include "label/properties/colour_palette.h"

namespace qv::image {
namespace {

// Computes the popup's colours from three small tables instead of listing all 64. PaletteColour()
// splits a cell number into column and row, PaletteCell() finds a cell by running PaletteColour()
// over the whole palette, and CellMarkColour() relies on where the dark cells fall in that layout.
// A change to a table or to the column order therefore affects all three.
constexpr std::array<std::uint32_t, kPaletteRows> kBaseColours = {0x000000, 0x0000ff, 0x00ff00, 0xff0000,
                                                                  0x00ffff, 0xff00ff, 0xffff00, 0xffffff};
constexpr std::array<std::uint32_t, kPaletteRows> kLevels = {0xe0, 0xc0, 0xa0, 0x80, 0x60, 0x40, 0x20, 0x10};
// Columns 1–7: which components (red 1, green 2, blue 4) take the level; the others are ff.
constexpr std::array<int, 8> kVarying = {0, 1, 2, 4, 1 | 2, 1 | 4, 2 | 4, 1 | 2 | 4};

}  // namespace

std::uint32_t PaletteColour(int cell) {
  if (cell < 0 || cell >= kPaletteCells) return 0;
  const int column = cell / kPaletteRows;
  const int row = cell % kPaletteRows;
  if (column == 0) return kBaseColours[static_cast<std::size_t>(row)];
  std::uint32_t colour = 0;
  for (int component = 0; component < 3; ++component) {
    const bool varies = (kVarying[static_cast<std::size_t>(column)] & (1 << component)) != 0;
    // Red is the lowest byte, so component 0 is not shifted. Cell 8 is column 1, row 0: only red
    // takes level e0, giving 0xffffe0.
    colour |= (varies ? kLevels[static_cast<std::size_t>(row)] : 0xffu) << (8 * component);
  }
  return colour;
}

int PaletteCell(std::uint32_t colour) {
  for (int cell = 0; cell < kPaletteCells; ++cell)
    if (PaletteColour(cell) == colour) return cell;
  return -1;
}

std::uint32_t CellMarkColour(int cell) { return cell == 0 || (cell >= 59 && cell <= 63) ? 0xffffff : 0x000000; }

}  // namespace qv::image
