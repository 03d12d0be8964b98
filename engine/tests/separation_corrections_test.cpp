// Brightness and contrast: both sweeps against a reference that does the passes one after the other.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/colour_separation.h"

namespace qv::engine {
namespace {

// A band and its planes, with the pixels laid out row by row.
struct TestBand {
  int w = 0, h = 0;
  bool rotated = false;
  std::size_t firstRow = 0;
  std::vector<std::uint8_t> pixels;
  std::vector<std::uint8_t> plane[2];
  std::size_t rows = 0, bytesPerRow = 0;

  TestBand(int width, int height, bool turned, std::size_t first)
      : w(width), h(height), rotated(turned), firstRow(first), pixels(static_cast<std::size_t>(width * height * 3), 255) {
    // Turning the band swaps its sides: the plane is then h dots wide and needs w rows. The rows
    // before firstRow are allocated too and stay blank, so a dot set there by mistake shows in the
    // comparison.
    const std::size_t columns = static_cast<std::size_t>(rotated ? h : w);
    rows = first + static_cast<std::size_t>(rotated ? w : h);
    bytesPerRow = (columns + 7) / 8;
    for (auto& p : plane) p.assign(rows * bytesPerRow, 0);
  }
  std::uint8_t* at(int x, int y) { return &pixels[static_cast<std::size_t>((y * w + x) * 3)]; }
  // The rotated band is turned a quarter clockwise: x becomes the plane row, and y counts columns
  // from the right, so with h = 8 the top row lands in column 7. The leftmost dot of a byte is its
  // highest bit, and dots are OR-ed in so that several passes can share a plane.
  void dot(int k, int x, int y) {
    const std::size_t row = firstRow + static_cast<std::size_t>(rotated ? x : y);
    const std::size_t column = static_cast<std::size_t>(rotated ? h - 1 - y : x);
    plane[k][row * bytesPerRow + column / 8] |= static_cast<std::uint8_t>(0x80 >> (column % 8));
  }
  // The plane pointers are taken afresh for each call because the test copies TestBand; pointers
  // kept in the struct would still lead to the vectors of the band copied from. The pixels are
  // handed over to be changed in place.
  void separate(const SeparationSettings& s) {
    HeadPlanes planes;
    planes.plane[0] = plane[0].data();
    planes.plane[1] = plane[1].data();
    planes.rows = rows;
    planes.bytesPerRow = bytesPerRow;
    planes.columns = static_cast<std::size_t>(rotated ? h : w);
    planes.firstRow = firstRow;
    planes.rotated = rotated;
    SeparateBand({pixels.data(), static_cast<std::ptrdiff_t>(w) * 3, w, h}, s, planes);
  }
};

// Both corrections ask this anew, so the first can take a pixel out of the second. Brightness −255
// turns {1, 2, 3} black and contrast −100 then leaves it alone; without the check it would become
// grey 96.
bool BlackOrWhite(const std::uint8_t* p) {
  return (p[0] == 0 && p[1] == 0 && p[2] == 0) || (p[0] == 255 && p[1] == 255 && p[2] == 255);
}

int Clamp255(long double v) { return static_cast<int>(std::min<long double>(255, std::max<long double>(0, v))); }

// The corrections' factor: the hundredth is the single-precision one, the rest extended.
long double Factor(int contrast) {
  // 0.01f lies slightly below 0.01, and truncation makes that visible. At contrast 100 the factor
  // is just under 5, so a channel of 129 becomes 128 + 4 = 132 and not 133.
  const long double hundredth = static_cast<long double>(0.01f);
  if (contrast < 0) return (contrast + 100) * hundredth * 0.75L + 0.25L;
  return contrast * hundredth * 4 + 1;
}

// The greyscale draw types: the head colour passes they make, then the plane of the greyscale.
struct GreyDrawType {
  int drawType;
  std::vector<int> slots;  // colour slots in pass order
  int greyPlane;
};

// The behaviour pass by pass over the whole band: head colours, brightness, contrast, greyscale.
void Reference(TestBand& band, const SeparationSettings& s, const GreyDrawType& type) {
  // Slot order matters: a matched pixel turns white at once, so a later slot takes it only if its
  // own window includes white.
  for (int slot : type.slots) {
    if (!s.slotEnabled[static_cast<std::size_t>(slot)]) continue;
    const COLORREF c = s.slotColour[static_cast<std::size_t>(slot)];
    // A COLORREF has blue in its third byte, so this puts the channels in the pixels' order:
    // 0x28803C becomes {40, 128, 60}.
    const int colour[3] = {static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>(c & 0xFF)};
    for (int y = 0; y < band.h; ++y)
      for (int x = 0; x < band.w; ++x) {
        std::uint8_t* p = band.at(x, y);
        bool inside = true;
        for (int k = 0; k < 3; ++k)
          inside = inside && p[k] >= std::max<std::int64_t>(0, colour[k] - s.tolerance) &&
                   p[k] <= std::min<std::int64_t>(255, colour[k] + s.tolerance);
        if (!inside) continue;
        // White is skipped by both corrections and has grey level 0 below, so the greyscale adds
        // no second dot for a pixel a head colour has taken.
        p[0] = p[1] = p[2] = 255;
        if (slot != 1) band.dot(0, x, y);  // Head 1, Head 1+2
        if (slot != 0) band.dot(1, x, y);  // Head 2, Head 1+2
      }
  }
  if (s.brightness != 0)
    for (int y = 0; y < band.h; ++y)
      for (int x = 0; x < band.w; ++x) {
        std::uint8_t* p = band.at(x, y);
        if (BlackOrWhite(p)) continue;
        for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>(Clamp255(p[k] + s.brightness));
      }
  if (s.contrast != 0)
    for (int y = 0; y < band.h; ++y)
      for (int x = 0; x < band.w; ++x) {
        std::uint8_t* p = band.at(x, y);
        if (BlackOrWhite(p)) continue;
        // The product is truncated before 128 is added back, which rounds towards mid-grey from
        // both sides. At contrast −1 a channel of 127 gives about −0.99, truncated to 0, and so
        // becomes 128.
        for (int k = 0; k < 3; ++k)
          p[k] = static_cast<std::uint8_t>(Clamp255(std::trunc((p[k] - 128) * Factor(static_cast<int>(s.contrast))) + 128));
      }
  const auto& matrix = DitherMatrix(s.halftone);
  for (int y = 0; y < band.h; ++y)
    for (int x = 0; x < band.w; ++x) {
      const std::uint8_t* p = band.at(x, y);
      // The weights add up to 16, so the shift keeps luminance within 0 to 255. The square root
      // then lightens the middle tones: luminance 64 gives tone 128 and level 31, while black
      // gives the highest level, 63.
      const int luminance = (2 * p[0] + 9 * p[1] + 5 * p[2]) >> 4;
      const int tone = static_cast<int>(std::floor(std::sqrt(255.0 * luminance) + 0.5));
      const int level = (255 - tone) / 4;
      const std::size_t row = band.firstRow + static_cast<std::size_t>(band.rotated ? x : y);
      const std::size_t column = static_cast<std::size_t>(band.rotated ? band.h - 1 - y : x);
      // The row includes firstRow, so the dither pattern follows the plane's rows and not the
      // start of the band. For a rotated band the matrix is read with its two indexes swapped.
      const int threshold = band.rotated ? matrix[column % 8][row % 8] : matrix[row % 8][column % 8];
      if (level > threshold) band.dot(type.greyPlane, x, y);
    }
}

// Every value of every channel, each against several partners, pure black and pure white
// among them: pattern n of the band's pixels in reading order, 256 pixels each.
std::array<std::uint8_t, 3> PatternPixel(int n) {
  const auto v = static_cast<std::uint8_t>(n % 256);
  const auto u = static_cast<std::uint8_t>(255 - v);
  // Each case is one group of 256 pixels in which v runs through all values. The product v * 7
  // wraps on purpose of variety: v = 100 gives 700, stored as 188.
  switch (n / 256) {
    case 0: return {v, v, v};
    case 1: return {v, 128, 60};
    case 2: return {200, v, 30};
    case 3: return {10, 90, v};
    case 4: return {v, u, static_cast<std::uint8_t>(v * 7)};
    case 5: return {255, 255, v};
    case 6: return {0, 0, v};
    default: return {v, static_cast<std::uint8_t>(v / 2), 255};
  }
}
// The 8 must match the number of groups in PatternPixel; higher pattern numbers would only repeat
// its default group.
constexpr int kPatternPixels = 8 * 256;

TEST(SeparationCorrections, BothSweepsMatchThePassByPassReference) {
  const GreyDrawType types[] = {{2, {}, 0}, {3, {}, 1}, {6, {2, 0}, 1}, {7, {2, 1}, 0}};
  const int brightnesses[] = {-255, -1, 0, 1, 37, 255};
  const int contrasts[] = {-100, -99, -37, -1, 0, 1, 20, 63, 99, 100};
  // Widths short of, at and past the wide sweep's 32 pixels (and its halves of 16), so that
  // rows end inside a group.
  const int widths[] = {1, 17, 31, 32, 33, 261};
  // The running number chooses rotation, a first row from 0 to 4 and the halftone, so these vary
  // without multiplying the 6 × 10 × 4 × 6 = 1440 cases.
  int variant = 0;
  for (int brightness : brightnesses)
    for (int contrast : contrasts)
      for (const GreyDrawType& type : types)
        for (int width : widths) {
          ++variant;
          const bool rotated = variant % 2 == 1;
          // Rounded up so that every pattern pixel fits. Width 261 needs 8 rows, or 2088 pixels,
          // and the last 40 keep the white they were created with.
          const int height = (kPatternPixels + width - 1) / width;
          TestBand reference(width, height, rotated, static_cast<std::size_t>(variant % 5));
          for (int n = 0; n < kPatternPixels; ++n) {
            const auto p = PatternPixel(n);
            std::copy(p.begin(), p.end(), reference.at(n % width, n / width));
          }
          // The copies must be made before Reference runs, since it overwrites the pixels of its
          // band.
          TestBand wide = reference, narrow = reference;
          SeparationSettings s;
          s.drawType = type.drawType;
          s.slotEnabled = {true, true, true};
          s.slotColour = {0x000000, 0x0000FF, 0x28803C};  // black, red, and blue 40 green 128 red 60
          s.brightness = brightness;
          s.contrast = contrast;
          s.halftone = variant % 3 == 0 ? 1 : 0;
          Reference(reference, s, type);
          AllowVectorSeparation(true);
          wide.separate(s);
          AllowVectorSeparation(false);
          narrow.separate(s);
          // The switch outlives this test's objects, and a failing ASSERT returns at once, so it
          // is turned back on before the first comparison.
          AllowVectorSeparation(true);
          const std::string name = "draw type " + std::to_string(type.drawType) + " brightness " + std::to_string(brightness) +
                                   " contrast " + std::to_string(contrast) + " width " + std::to_string(width) +
                                   (rotated ? " rotated" : "");
          for (const TestBand* band : {&wide, &narrow}) {
            const char* sweep = band == &wide ? " (wide sweep)" : " (one-pixel sweep)";
            // The pixels are compared as well as the planes, so each sweep must also leave the
            // whitened and corrected colours in the band.
            ASSERT_EQ(band->pixels, reference.pixels) << name << sweep;
            ASSERT_EQ(band->plane[0], reference.plane[0]) << name << sweep;
            ASSERT_EQ(band->plane[1], reference.plane[1]) << name << sweep;
          }
        }
}

}  // namespace
}  // namespace qv::engine
