// Colour separation: head colour windows, brightness, contrast, tone curve, dither and mapping.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "engine/colour_separation.h"

namespace qv::engine {
namespace {

using Pixel = std::array<std::uint8_t, 3>;  // blue, green, red as in the band

// A band of w × h pixels, white unless painted, and the planes it separates into.
struct Band {
  // In a rotated band the plane is as wide as the band is high, so columns and rows swap before
  // the buffers are sized. Both planes start clear, which lets a test count exactly the dots one
  // separation sets.
  Band(int w, int h, bool rotated = false) : w(w), h(h), pixels(static_cast<std::size_t>(w * h * 3), 255) {
    planes.rotated = rotated;
    planes.columns = static_cast<std::size_t>(rotated ? h : w);
    planes.rows = static_cast<std::size_t>(rotated ? w : h);
    // Rounds up to whole bytes: 45 columns need (45 + 7) / 8 = 6 bytes, whose last 3 bits are
    // padding.
    planes.bytesPerRow = (planes.columns + 7) / 8;
    for (auto& p : plane) p.assign(planes.rows * planes.bytesPerRow, 0);
    // These raw pointers lead into this object's own vectors. A copied Band still points at the
    // source's planes, and assigning a larger plane may move its storage, so both cases must set
    // the pointers again before separate() runs.
    planes.plane[0] = plane[0].data();
    planes.plane[1] = plane[1].data();
  }
  void paint(int x, int y, Pixel p) { std::copy(p.begin(), p.end(), pixels.begin() + (y * w + x) * 3); }
  void fill(Pixel p) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) paint(x, y, p);
  }
  Pixel at(int x, int y) const {
    const auto* p = &pixels[static_cast<std::size_t>((y * w + x) * 3)];
    return {p[0], p[1], p[2]};
  }
  // The band is passed with a stride of exactly w * 3 bytes. Separation writes to both sides: dots
  // into the planes, and whitened or corrected colours back into pixels, where at() reads them.
  void separate(const SeparationSettings& s) {
    SeparateBand({pixels.data(), static_cast<std::ptrdiff_t>(w * 3), w, h}, s, planes);
  }
  // The leftmost dot is the top bit of its byte: column 10 is in byte 1 under the mask 0x80 >> 2 =
  // 0x20.
  bool dot(int k, std::size_t row, std::size_t column) const {
    return plane[k][row * planes.bytesPerRow + column / 8] & (0x80 >> (column % 8));
  }
  // Counts over the whole buffer, padding bits and rows above firstRow included, so a stray dot
  // outside the band also spoils an expected count.
  int dots(int k) const {
    int n = 0;
    for (auto b : plane[k]) n += __builtin_popcount(b);
    return n;
  }
  int w, h;
  std::vector<std::uint8_t> pixels;
  std::vector<std::uint8_t> plane[2];
  HeadPlanes planes;
};

// Slot colours are COLORREF values with red in the low byte, so slot 1's 0x0000FF is red and
// matches the pixel {0, 0, 255}, whose red comes last. Slot 2 stays off until a test enables it.
SeparationSettings Settings(int drawType) {
  SeparationSettings s;
  s.drawType = drawType;
  s.slotEnabled = {true, true, false};
  s.slotColour = {0x000000, 0x0000FF, 0};
  return s;
}

// The window reaches 16 either way, ends included, and all three channels must lie in it. For 250
// that is 234 up to the top of the byte range.
TEST(ColourSeparation, HeadColourMatchesWithinTheTolerance) {
  struct Case {
    const char* name;
    COLORREF colour;
    Pixel pixel;
    bool matched;
  };
  const Case cases[] = {
      {"black, 16 off in every channel", 0x000000, {16, 16, 16}, true},
      {"black, 17 off in blue", 0x000000, {17, 0, 0}, false},
      {"channel 250: window reaches 234", 0xFAFAFA, {234, 234, 234}, true},
      {"channel 250: 233 is outside", 0xFAFAFA, {233, 250, 250}, false},
      {"red compares with the third byte", 0x0000FF, {0, 0, 255}, true},
      {"red is not the first byte", 0x0000FF, {255, 0, 0}, false},
      {"blue compares with the first byte", 0xFF0000, {255, 0, 0}, true},
  };
  for (const Case& c : cases) {
    SeparationSettings s = Settings(0);
    s.slotColour[0] = c.colour;
    Band band(8, 1);
    band.paint(2, 0, c.pixel);
    band.separate(s);
    EXPECT_EQ(band.dot(0, 0, 2), c.matched) << c.name;
    // No painted pixel is white beforehand, so finding white afterwards proves that the match
    // erased it.
    EXPECT_EQ(band.at(2, 0) == (Pixel{255, 255, 255}), c.matched) << c.name << ": matched pixels turn white";
  }
}

// The window around 250 includes 255, so blank paper matches too: 20 × 3 = 60 dots. A row takes 3
// bytes, and the count would exceed 60 if the 4 padding bits were set.
TEST(ColourSeparation, AWindowTakingInWhiteMarksEveryWhitePixel) {
  SeparationSettings s = Settings(0);
  s.slotColour[0] = 0xFAFAFA;
  Band band(20, 3);
  band.separate(s);
  EXPECT_EQ(band.dots(0), 60);
}

TEST(ColourSeparation, APixelWhitenedByOneColourIsTakenByALaterWindowThatHoldsWhite) {
  // Draw type 4 runs Head 1 (black) before Head 2 (near white, window 232 … 255): the black
  // pixel turns white in the first pass and so is Head 2's in the second; green is neither.
  SeparationSettings s = Settings(4);
  s.slotColour[1] = 0xF8F8F8;
  for (bool rotated : {false, true}) {
    Band band(rotated ? 1 : 8, rotated ? 8 : 1, rotated);
    // Takes a plane column and gives the band pixel that lands there. When rotated, column = 7 -
    // y, so column 2 is painted at y = 5 and both orientations can expect the same plane bytes.
    const auto at = [&](int i) { return rotated ? std::pair{0, 7 - i} : std::pair{i, 0}; };
    band.paint(at(2).first, at(2).second, {0, 0, 0});
    band.paint(at(5).first, at(5).second, {0, 255, 0});
    band.separate(s);
    // 0x20 is column 2 alone. In the other plane 0xFB lacks only 0x04, which is column 5, the
    // green pixel; column 2 is set there because the first pass had already whitened it.
    EXPECT_EQ(band.plane[0], (std::vector<std::uint8_t>{0x20})) << rotated;
    EXPECT_EQ(band.plane[1], (std::vector<std::uint8_t>{0xFB})) << rotated;
  }
}

TEST(ColourSeparation, DrawTypesSendEachPixelWhereTheTableSays) {
  const Pixel black{0, 0, 0}, red{0, 0, 255}, green{0, 255, 0}, purple{128, 0, 128};
  struct Case {
    const char* name;
    int drawType;
    bool head12;
    Pixel pixel;
    bool plane0, plane1;
  };
  const Case cases[] = {
      {"0: Head 1 colour", 0, false, black, true, false},
      {"0: Head 2 colour ignored", 0, false, red, false, false},
      {"1: Head 2 colour", 1, false, red, false, true},
      {"4: Head 1 colour", 4, false, black, true, false},
      {"4: Head 2 colour", 4, false, red, false, true},
      {"4: other colour ignored", 4, false, green, false, false},
      {"4: Head 1+2 colour goes to both", 4, true, purple, true, true},
      {"6: Head 1 colour is not also halftoned", 6, false, black, true, false},
      {"7: Head 2 colour is not also halftoned", 7, false, red, false, true},
      {"8: other colours to plane 1", 8, false, green, false, true},
      {"9: other colours to plane 0", 9, false, green, true, false},
      {"9: Head 2 colour", 9, false, red, false, true},
      {"10: nothing", 10, false, black, false, false},
      {"-1: nothing", -1, false, black, false, false},
  };
  for (const Case& c : cases) {
    SeparationSettings s = Settings(c.drawType);
    s.slotEnabled[2] = c.head12;
    s.slotColour[2] = 0x800080;
    // The band covers all 64 dither positions, so a halftoned colour of level 1 or more leaves at
    // least one dot. The checks therefore ask only whether a plane has dots, not how many.
    Band band(8, 8);
    band.fill(c.pixel);
    band.separate(s);
    EXPECT_EQ(band.dots(0) > 0, c.plane0) << c.name;
    EXPECT_EQ(band.dots(1) > 0, c.plane1) << c.name;
  }
}

TEST(ColourSeparation, DisabledHeadColourMatchesNothing) {
  SeparationSettings s = Settings(0);
  // The slot keeps its colour, black, and the band is filled with exactly that, so only the
  // enabled flag can keep the plane empty.
  s.slotEnabled[0] = false;
  Band band(8, 8);
  band.fill({0, 0, 0});
  band.separate(s);
  EXPECT_EQ(band.dots(0), 0);
}

// Draw type 8 treats a pixel as blank when all three channels exceed 240. One channel at 240 is
// enough to print it, as the two neighbouring pixels show.
TEST(ColourSeparation, OtherColoursNeedOneChannelAtMost240) {
  SeparationSettings s = Settings(8);
  Band band(8, 1);
  band.paint(0, 0, {241, 241, 241});
  band.paint(1, 0, {241, 241, 240});
  band.separate(s);
  EXPECT_FALSE(band.dot(1, 0, 0));
  EXPECT_TRUE(band.dot(1, 0, 1));
}

// Brightness is applied first, then contrast scales each channel's distance from 128: at -100, 200
// becomes 128 + 72 / 4 = 146. Only a pixel with all channels 0 counts as black; a single 0 channel
// still changes, to 96. In the last case brightness yields black, which contrast would otherwise
// lift to 96.
TEST(ColourSeparation, BrightnessAndContrastChangeOnlyNonBlackNonWhitePixels) {
  struct Case {
    const char* name;
    int brightness, contrast;
    Pixel before, after;
  };
  const Case cases[] = {
      {"brightness keeps black", 50, 0, {0, 0, 0}, {0, 0, 0}},
      {"brightness adds and clamps", 50, 0, {10, 20, 255}, {60, 70, 255}},
      {"contrast -100: quarter slope", 0, -100, {0, 128, 200}, {96, 128, 146}},
      {"contrast 100: factor just below 5", 0, 100, {129, 200, 1}, {132, 255, 0}},
      {"brightness to black skips contrast", -250, -100, {10, 20, 30}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SeparationSettings s = Settings(2);
    s.brightness = c.brightness;
    s.contrast = c.contrast;
    Band band(1, 1);
    band.paint(0, 0, c.before);
    band.separate(s);
    EXPECT_EQ(band.at(0, 0), c.after) << c.name;
  }
}

// The results fit a distance from 128 times a factor, with the product cut towards zero. At
// contrast 100 the factor is just below 5, so 129 gives 128 + 4 = 132 and not 133. At 50, value
// 100 gives 128 - 83 = 45 and not 44. Exact hundredths would break both.
TEST(ColourSeparation, ContrastFactorUsesTheSinglePrecisionHundredth) {
  struct Case {
    int value, contrast, result;
  };
  const Case cases[] = {{0, -100, 96}, {255, -100, 159}, {129, 100, 132}, {200, 100, 255}, {128, 100, 128}, {100, 50, 45}, {150, -50, 141}, {0, 100, 0}};
  for (const Case& c : cases) EXPECT_EQ(Contrasted(c.value, c.contrast), c.result) << c.value << " " << c.contrast;
}

// Tone rises with luminance while level falls, because a level counts dots: 63 for black, 0 for
// white. The tabled pairs fit 63 - tone / 4 in whole numbers, such as 63 - 181 / 4 = 63 - 45 = 18.
TEST(ColourSeparation, ToneCurveAndLevels) {
  struct Case {
    int luminance, tone, level;
  };
  const Case cases[] = {{0, 0, 63}, {1, 16, 59}, {64, 128, 31}, {128, 181, 18}, {255, 255, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(ToneOf(c.luminance), c.tone) << c.luminance;
    EXPECT_EQ(LevelOf(c.luminance), c.level) << c.luminance;
  }
}

// A dot is set where the threshold is below the level. With each of 0 … 63 present once, level n
// sets exactly n dots in a cell; a duplicate would leave another value missing and make two levels
// print alike.
TEST(ColourSeparation, DitherMatricesHoldEachThresholdOnce) {
  for (int pattern : {0, 1}) {
    std::vector<int> seen(64);
    for (const auto& row : DitherMatrix(pattern))
      for (int value : row) ++seen[static_cast<std::size_t>(value)];
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 64) << pattern;
  }
  // The highest level is 63, which is not above this threshold, so this position stays blank even
  // in solid black.
  EXPECT_EQ(DitherMatrix(0)[0][3], 63);
  EXPECT_EQ(DitherMatrix(1)[1][1], 0);
}

TEST(ColourSeparation, GreyPrintsItsLevelInDotsPerCell) {
  struct Case {
    const char* name;
    Pixel grey;
    int halftone;
    int dotsPerCell;
  };
  const Case cases[] = {{"grey 128, coarse", {128, 128, 128}, 0, 18},
                        {"grey 128, fine", {128, 128, 128}, 1, 18},
                        {"black", {0, 0, 0}, 0, 63},
                        {"white", {255, 255, 255}, 1, 0}};
  for (const Case& c : cases) {
    SeparationSettings s = Settings(3);
    s.halftone = c.halftone;
    // Four whole cells of 8 × 8, so the count is independent of where the dots fall: level 18
    // gives 4 × 18 = 72 in either pattern. Black gives 4 × 63 = 252 of the 256 positions.
    Band band(16, 16);
    band.fill(c.grey);
    band.separate(s);
    EXPECT_EQ(band.dots(1), 4 * c.dotsPerCell) << c.name;
    EXPECT_EQ(band.dots(0), 0) << c.name;
  }
}

TEST(ColourSeparation, DotsFollowTheMatrixAtTheirPlanePosition) {
  // Level 18 (grey 128): the dot at plane (row, column) is set when M[row % 8][column % 8] < 18.
  for (bool rotated : {false, true}) {
    SeparationSettings s = Settings(2);
    Band band(8, 8, rotated);
    band.fill({128, 128, 128});
    band.separate(s);
    const auto& m = DitherMatrix(0);
    for (std::size_t row = 0; row < 8; ++row)
      for (std::size_t column = 0; column < 8; ++column) {
        // Rotation swaps the matrix indices along with the plane's axes: plane row 2, column 5 is
        // compared with m[5][2], not m[2][5].
        const int threshold = rotated ? m[column][row] : m[row][column];
        EXPECT_EQ(band.dot(0, row, column), threshold < 18) << rotated << " " << row << " " << column;
      }
  }
}

TEST(ColourSeparation, PixelsMapToPlaneRowsAndColumns) {
  struct Case {
    const char* name;
    bool rotated;
    std::size_t firstRow;
    int x, y;
    std::size_t row, column;
  };
  // Band 16 × 8: portrait (x, y) → (firstRow + y, x); rotated → (firstRow + x, 8 − 1 − y).
  const Case cases[] = {{"portrait", false, 0, 3, 1, 1, 3},
                        {"portrait, second band", false, 8, 3, 1, 9, 3},
                        {"rotated", true, 0, 3, 1, 3, 6},
                        {"rotated, second band", true, 16, 3, 1, 19, 6}};
  for (const Case& c : cases) {
    Band band(16, 8, c.rotated);
    // Make room for the band's place in the plane.
    band.planes.rows += c.firstRow;
    // The constructor sized the plane for the band alone, so the rows above firstRow need a new
    // buffer, and the pointer must follow it.
    band.plane[0].assign(band.planes.rows * band.planes.bytesPerRow, 0);
    band.planes.plane[0] = band.plane[0].data();
    band.planes.firstRow = c.firstRow;
    band.paint(c.x, c.y, {0, 0, 0});
    band.separate(Settings(0));
    // Together with the next check this rules out a second dot elsewhere: the right position must
    // be set, and nothing besides it.
    EXPECT_EQ(band.dots(0), 1) << c.name;
    EXPECT_TRUE(band.dot(0, c.row, c.column)) << c.name;
  }
}

}  // namespace
}  // namespace qv::engine

namespace qv::engine {
namespace {

// The wide sweep against the one-pixel sweep on mixed content, every draw type, with
// and without brightness and contrast corrections (which only the greyscale draw types make).
TEST(ColourSeparation, WideSweepMatchesThePixelByPixelSweep) {
  struct Corrections {
    std::int64_t brightness, contrast;
  };
  // Includes values that drive channels past both ends of the byte range, such as brightness 300
  // and -255, so clamping is compared as well as ordinary arithmetic.
  const Corrections corrections[] = {{0, 0}, {40, 0}, {-60, 0}, {0, 50}, {0, -100}, {25, -30}, {-255, 100}, {300, 7}};
  // Chosen around the decision limits: {12, 9, 3} is inside black's window, {241, 241, 240} just
  // counts as an other colour, {250, 250, 250} does not, and {128, 0, 128} is the colour given to
  // slot 2.
  const std::array<Pixel, 8> palette = {Pixel{255, 255, 255}, Pixel{0, 0, 0}, Pixel{0, 0, 255},
                                        Pixel{128, 0, 128}, Pixel{12, 9, 3}, Pixel{241, 241, 240},
                                        Pixel{250, 250, 250}, Pixel{0, 255, 0}};
  // A fixed seed makes each run paint the same bands, so a mismatch can be reproduced. The
  // generator's upper bits are used because the low bits of such a sequence repeat after few
  // steps.
  std::uint32_t noise = 620;
  auto next = [&] { return noise = noise * 1103515245u + 12345u, noise >> 16; };
  for (const Corrections& correction : corrections)
    for (int drawType = 0; drawType <= 9; ++drawType)
      for (bool rotated : {false, true})
        for (std::size_t firstRow : {std::size_t{0}, std::size_t{3}}) {
          // Neither 45 nor 21 is a multiple of 8, so both orientations end their rows with a
          // partly used byte.
          Band reference(45, 21, rotated);
          for (int y = 0; y < reference.h; ++y)
            for (int x = 0; x < reference.w; ++x) {
              const unsigned pick = next();
              Pixel p = palette[pick % 8];
              if (pick & 0x100) p = {static_cast<std::uint8_t>(next()), static_cast<std::uint8_t>(next()),
                                     static_cast<std::uint8_t>(next())};
              reference.paint(x, y, p);
            }
          for (Band* band : {&reference}) {
            band->planes.rows += firstRow;
            for (int k = 0; k < 2; ++k) {
              band->plane[k].assign(band->planes.rows * band->planes.bytesPerRow, 0);
              band->planes.plane[k] = band->plane[k].data();
            }
            band->planes.firstRow = firstRow;
          }
          // Copied before either sweep, since separation alters the pixels. Without the two
          // pointer assignments that follow, the wide sweep would write into the reference's
          // planes and leave its own empty.
          Band wide = reference;
          wide.planes.plane[0] = wide.plane[0].data();
          wide.planes.plane[1] = wide.plane[1].data();
          SeparationSettings s = Settings(drawType);
          s.slotEnabled[2] = true;
          s.slotColour[2] = 0x800080;
          s.brightness = correction.brightness;
          s.contrast = correction.contrast;
          // The switch is not part of a band or its settings, so it holds for later calls too.
          // Setting it back to true before the second sweep also leaves it on for the tests that
          // follow.
          AllowVectorSeparation(false);
          reference.separate(s);
          AllowVectorSeparation(true);
          wide.separate(s);
          const std::string name = "draw type " + std::to_string(drawType) + (rotated ? " rotated" : "") +
                                   " first row " + std::to_string(firstRow) + " brightness " +
                                   std::to_string(correction.brightness) + " contrast " + std::to_string(correction.contrast);
          EXPECT_EQ(wide.plane[0], reference.plane[0]) << name;
          EXPECT_EQ(wide.plane[1], reference.plane[1]) << name;
          EXPECT_EQ(wide.pixels, reference.pixels) << name;
        }
}

// A page-sized band is separated in slices of rows on several threads: every draw type, with
// and without corrections, in both halftones and on both sweeps, gives the one-thread result.
// The band is 1307 pixels wide (not a multiple of the sweeps' groups) and starts on plane row 5.
TEST(ColourSeparation, SlicesOnSeveralThreadsGiveTheOneThreadResult) {
  struct Case {
    std::int64_t brightness, contrast;
    int halftone;
    bool wide;
  };
  const Case cases[] = {{0, 0, 0, true}, {0, 0, 1, false}, {12, -30, 0, true}, {-20, 40, 1, false}};
  Band source(1307, 810);
  std::uint32_t noise = 77;
  auto next = [&] { return noise = noise * 1103515245u + 12345u, noise >> 16; };
  const Pixel palette[] = {Pixel{255, 255, 255}, Pixel{0, 0, 0}, Pixel{0, 0, 255}, Pixel{128, 128, 128}};
  for (int y = 0; y < source.h; ++y)
    for (int x = 0; x < source.w; ++x) {
      const unsigned pick = next();
      // Runs of white as on a page, and colours the head slots take or miss.
      source.paint(x, y, (pick & 0x300) == 0 ? Pixel{static_cast<std::uint8_t>(next()), static_cast<std::uint8_t>(next()),
                                                     static_cast<std::uint8_t>(next())}
                                               : palette[(x / 64 + y / 32) % 4]);
    }
  source.planes.rows += 5;
  source.planes.firstRow = 5;
  for (const Case& c : cases)
    for (int drawType = 0; drawType <= 9; ++drawType) {
      SeparationSettings s = Settings(drawType);
      s.brightness = c.brightness;
      s.contrast = c.contrast;
      s.halftone = c.halftone;
      AllowVectorSeparation(c.wide);
      // Both start from the untouched source. Their plane pointers still lead to the source until
      // the loop below gives each its own buffers, enlarged for the 5 leading rows.
      Band results[2] = {source, source};
      for (int i = 0; i < 2; ++i) {
        Band& band = results[i];
        for (int k = 0; k < 2; ++k) {
          band.plane[k].assign(band.planes.rows * band.planes.bytesPerRow, 0);
          band.planes.plane[k] = band.plane[k].data();
        }
        LimitSeparationSlices(i == 0 ? 1 : 4);
        band.separate(s);
      }
      LimitSeparationSlices(4);
      AllowVectorSeparation(true);
      const std::string name = "draw type " + std::to_string(drawType) + " brightness " + std::to_string(c.brightness) +
                               " contrast " + std::to_string(c.contrast) + " halftone " + std::to_string(c.halftone) +
                               (c.wide ? " wide" : " one pixel");
      // Guards the comparisons below, which would also hold if both runs had printed nothing.
      EXPECT_GT(results[0].dots(0) + results[0].dots(1), 0) << name;
      EXPECT_EQ(results[1].plane[0], results[0].plane[0]) << name;
      EXPECT_EQ(results[1].plane[1], results[0].plane[1]) << name;
      EXPECT_EQ(results[1].pixels, results[0].pixels) << name;
    }
}

// Every contrast step, with and without brightness, on every channel value: the wide
// sweep computes the contrast where it can, and must give the table's values all the same.
TEST(ColourSeparation, WideSweepContrastMatchesTheTableAtEveryStep) {
  // Goes one step past 100 at each end, so contrasts outside the usual range must agree as well.
  for (std::int64_t contrast = -101; contrast <= 101; ++contrast)
    for (std::int64_t brightness : {0, 10, -7})
      for (int drawType = 0; drawType <= 9; ++drawType) {
        // 261 columns hold each byte value once and then 0 … 4 again, which leaves a remainder
        // after groups of 8. Row 0 is grey, while rows 1 and 2 give the channels different values,
        // so a mix-up of channels would show.
        Band reference(256 + 5, 3);
        for (int x = 0; x < reference.w; ++x) {
          const auto v = static_cast<std::uint8_t>(x);
          reference.paint(x, 0, {v, v, v});
          reference.paint(x, 1, {v, static_cast<std::uint8_t>(255 - v), static_cast<std::uint8_t>(v / 2)});
          reference.paint(x, 2, {static_cast<std::uint8_t>(v ^ 0x5A), 0, static_cast<std::uint8_t>(255 - v / 3)});
        }
        Band wide = reference;
        wide.planes.plane[0] = wide.plane[0].data();
        wide.planes.plane[1] = wide.plane[1].data();
        SeparationSettings s = Settings(drawType);
        s.brightness = brightness;
        s.contrast = contrast;
        AllowVectorSeparation(false);
        reference.separate(s);
        AllowVectorSeparation(true);
        wide.separate(s);
        const std::string name = "draw type " + std::to_string(drawType) + " brightness " + std::to_string(brightness) +
                                 " contrast " + std::to_string(contrast);
        // Stops at the first mismatch instead of repeating it over thousands of combinations; the
        // vector switch is already back on by then.
        ASSERT_EQ(wide.pixels, reference.pixels) << name;
        ASSERT_EQ(wide.plane[0], reference.plane[0]) << name;
        ASSERT_EQ(wide.plane[1], reference.plane[1]) << name;
      }
}

}  // namespace
}  // namespace qv::engine
