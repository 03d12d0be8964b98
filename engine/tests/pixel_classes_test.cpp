// The separation's judgement of single pixels agrees with what separating them gives.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/colour_separation.h"

namespace qv::engine {
namespace {

using Pixel = std::array<std::uint8_t, 3>;  // blue, green, red

// Whether separating a band of the one colour marks a dot anywhere: 32 × 8 pixels cover every
// cell of the dither matrix and the wide sweep.
bool SeparationPrints(const SeparationSettings& settings, const Pixel& pixel) {
  constexpr int kWidth = 32;
  constexpr int kHeight = 8;
  std::vector<std::uint8_t> band;
  // The pixels lie end to end with no padding, so a row is 3 × 32 = 96 bytes, the stride given to
  // SeparateBand below.
  for (int i = 0; i < kWidth * kHeight; ++i) band.insert(band.end(), pixel.begin(), pixel.end());
  // Each plane holds one bit per pixel, 32 / 8 = 4 bytes a row. The vectors start zeroed, so a
  // byte that is not zero afterwards can only come from a dot. HeadPlanes takes bare pointers into
  // them, so they must outlive the call.
  std::vector<std::uint8_t> plane[2] = {std::vector<std::uint8_t>(kWidth / 8 * kHeight),
                                        std::vector<std::uint8_t>(kWidth / 8 * kHeight)};
  HeadPlanes planes;
  planes.plane[0] = plane[0].data();
  planes.plane[1] = plane[1].data();
  planes.rows = kHeight;
  planes.bytesPerRow = kWidth / 8;
  planes.columns = kWidth;
  SeparateBand({band.data(), 3 * kWidth, kWidth, kHeight}, settings, planes);
  // A dot on either head counts, since Prints is asked about a draw type and not about a head.
  for (const auto& p : plane) {
    for (const std::uint8_t byte : p) {
      if (byte != 0) return true;
    }
  }
  return false;
}

TEST(PixelClasses, EveryDrawTypeGivesAClassADotWhereTheSeparationDoes) {
  struct Variant {
    const char* what;
    SeparationSettings settings;
  };
  SeparationSettings base;
  base.slotEnabled = {true, true, false};
  // Slot colours keep red in the lowest byte, while Pixel starts with blue: 0x0000FF is red and
  // 0x00FFFF yellow.
  base.slotColour = {0x000000, 0x0000FF, 0x00FFFF};
  std::vector<Variant> variants = {{"black and red", base}};
  // Each variant starts from a fresh copy of base, so changes do not build up from one to the
  // next.
  const auto vary = [&](const char* what, auto change) {
    SeparationSettings s = base;
    change(s);
    variants.push_back({what, s});
  };
  vary("Head 1+2 yellow", [](SeparationSettings& s) { s.slotEnabled[kBothHeadsSlot] = true; });
  vary("no head colours", [](SeparationSettings& s) { s.slotEnabled = {false, false, false}; });
  // A window from colour − tolerance to colour + tolerance is empty here: its lower bound lies two
  // above its upper one.
  vary("negative tolerance", [](SeparationSettings& s) { s.tolerance = -1; });
  vary("windows taking in white", [](SeparationSettings& s) { s.tolerance = 255; });
  // With tolerance 3 the green window ends between two of the fixed pixels below: {3, 252, 3} is
  // inside, {4, 252, 3} is one step outside.
  vary("green and blue, narrow", [](SeparationSettings& s) {
    s.slotColour = {0x00FF00, 0xFF0000, 0x808080};
    s.slotEnabled = {true, true, true};
    s.tolerance = 3;
  });
  vary("brighter, less contrast", [](SeparationSettings& s) { s.brightness = 60, s.contrast = -40; });
  vary("darker, more contrast, fine", [](SeparationSettings& s) { s.brightness = -90, s.contrast = 70, s.halftone = 1; });

  std::vector<Pixel> pixels = {{0, 0, 0},     {255, 255, 255}, {0, 0, 255},   {0, 255, 255}, {255, 0, 0},
                               {16, 16, 255}, {17, 0, 255},    {240, 255, 255}, {241, 241, 241}, {254, 254, 254},
                               {128, 128, 128}, {0, 255, 0},   {3, 252, 3},   {4, 252, 3},   {200, 230, 250}};
  // The fixed seed gives the same colours on each run, so a failure can be repeated. The
  // distribution draws int because the standard does not allow it an eight-bit type.
  std::mt19937 random(620);
  std::uniform_int_distribution<int> channel(0, 255);
  for (int i = 0; i < 80; ++i) {
    pixels.push_back({static_cast<std::uint8_t>(channel(random)), static_cast<std::uint8_t>(channel(random)),
                      static_cast<std::uint8_t>(channel(random))});
  }
  for (const Variant& variant : variants) {
    // One table serves all draw types: the type is passed to Prints, whereas the separation has to
    // be run again with drawType set.
    const PixelClasses classes(variant.settings);
    for (int drawType = 0; drawType < kDrawTypeCount; ++drawType) {
      SeparationSettings settings = variant.settings;
      settings.drawType = drawType;
      for (const Pixel& pixel : pixels) {
        ASSERT_EQ(classes.Prints(drawType, classes.ClassOf(pixel.data())), SeparationPrints(settings, pixel))
            << variant.what << ", draw type " << drawType << ", pixel " << int{pixel[0]} << ',' << int{pixel[1]} << ','
            << int{pixel[2]};
      }
    }
  }
}

TEST(PixelClasses, CountsEveryStepthPixelThatIsNotNearlyWhite) {
  const PixelClasses classes{SeparationSettings{}};
  // Every other pixel is counted: black, near-white (left out), red, black.
  const std::vector<Pixel> row = {{0, 0, 0}, {9, 9, 9}, {241, 241, 241}, {9, 9, 9},
                                  {0, 0, 255}, {9, 9, 9}, {0, 0, 0}, {240, 255, 255}};
  PixelClasses::Counts counts{};
  // The step is in bytes: 2 × 3 skips a pixel, so four counts read row[0], row[2], row[4] and
  // row[6].
  classes.CountClasses(row[0].data(), 2 * 3, 4, counts);
  PixelClasses::Counts expected{};
  // Increments are needed because row[0] and row[6] are both black and share a class, which must
  // end at two.
  ++expected[classes.ClassOf(row[0].data())];
  ++expected[classes.ClassOf(row[4].data())];
  ++expected[classes.ClassOf(row[6].data())];
  EXPECT_EQ(counts, expected);
  // The last pixel (one channel at 240) is one the other-colours pass prints.
  classes.CountClasses(row[7].data(), 3, 1, counts);
  // Neither array is cleared between the calls, which also checks that CountClasses adds to the
  // counts it is given.
  ++expected[classes.ClassOf(row[7].data())];
  EXPECT_EQ(counts, expected);
}

TEST(PixelClasses, CodesOutsideTheTablePrintNothing) {
  const PixelClasses classes{SeparationSettings{}};
  const Pixel black = {0, 0, 0};
  // Black does print with draw type 8, so the two refusals below come from the draw type and not
  // from the class.
  EXPECT_TRUE(classes.Prints(8, classes.ClassOf(black.data())));
  EXPECT_FALSE(classes.Prints(-1, classes.ClassOf(black.data())));
  EXPECT_FALSE(classes.Prints(kDrawTypeCount, classes.ClassOf(black.data())));
}

}  // namespace
}  // namespace qv::engine
