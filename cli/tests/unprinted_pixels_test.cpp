// Which pixels each draw type leaves without a dot, and the warning print gives for them.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "cli/model_offers.h"
#include "cli/unprinted_pixels.h"

namespace qv::cli {
namespace {

struct Bgr {
  std::uint8_t blue, green, red;
};

// The two-head defaults: Head 1 black, Head 2 red, no Head 1+2 colour, tolerance 16.
JobSettings TwoHead() {
  JobSettings settings{};
  settings.priv.model = kModelCodeTwoHead;
  settings.priv.drawType = 4;
  settings.priv.head1Use = 1;
  settings.priv.head1Colour = 0x000000;
  settings.priv.head2Use = 1;
  settings.priv.head2Colour = 0x0000FF;
  settings.priv.head12Colour = 0x00FFFF;
  settings.priv.tolerance = 16;
  return settings;
}

constexpr int kCell = UnprintedPixels::kSampleStep;

// A page of one colour, 4 × 4 cells of the sample, counted in bands of bandHeight rows.
UnprintedPixels CountPage(const JobSettings& settings, Bgr colour, int bandHeight = 4 * kCell) {
  const int width = 4 * kCell;
  const int height = 4 * kCell;
  std::vector<std::uint8_t> page;
  for (int i = 0; i < width * height; ++i) page.insert(page.end(), {colour.blue, colour.green, colour.red});
  UnprintedPixels pixels(settings);
  for (int top = 0; top < height; top += bandHeight) {
    pixels.AddPixels(page.data() + 3 * width * top, 3 * width, width, std::min(bandHeight, height - top), 0, top);
  }
  return pixels;
}

std::set<int> DrawTypesLosing(const UnprintedPixels& pixels) {
  std::set<int> losing;
  for (int type = 0; type < kDrawTypeCount; ++type) {
    if (pixels.Unprinted(type) != 0) {
      EXPECT_EQ(pixels.Unprinted(type), pixels.NonWhite()) << type;  // one colour: all or nothing
      losing.insert(type);
    }
  }
  return losing;
}

TEST(UnprintedPixels, EachDrawTypeDropsWhatNoneOfItsPassesTakes) {
  JobSettings withBoth = TwoHead();
  withBoth.priv.head12Use = 1;  // yellow on both heads
  JobSettings brighter = TwoHead();
  brighter.priv.brightness = 100;
  JobSettings noHead1 = TwoHead();
  noHead1.priv.head1Use = 0;
  struct Case {
    const char* what;
    JobSettings settings;
    Bgr colour;
    std::set<int> losing;
  };
  const std::vector<Case> cases = {
      {"black: Head 1's colour, greyscale, other colours", TwoHead(), {0, 0, 0}, {1}},
      {"within the tolerance of black", TwoHead(), {16, 16, 16}, {1}},
      {"just outside it", TwoHead(), {17, 0, 0}, {0, 1, 4, 5}},
      {"red: Head 2's colour", TwoHead(), {0, 0, 255}, {0}},
      {"blue: no head's colour", TwoHead(), {255, 0, 0}, {0, 1, 4, 5}},
      {"pale, with a grey level of 1", TwoHead(), {240, 250, 250}, {0, 1, 4, 5}},
      {"pale, too light for any dot of grey", TwoHead(), {240, 255, 255}, {0, 1, 2, 3, 4, 5, 6, 7}},
      {"yellow as the Head 1+2 colour", withBoth, {0, 255, 255}, {0, 1}},
      {"yellow without it", TwoHead(), {0, 255, 255}, {0, 1, 4, 5}},
      {"light grey brightened to white", brighter, {200, 200, 200}, {0, 1, 2, 3, 4, 5, 6, 7}},
      {"black with Head 1 out of use", noHead1, {0, 0, 0}, {0, 1, 4, 5}},
  };
  for (const Case& c : cases) {
    const UnprintedPixels pixels = CountPage(c.settings, c.colour);
    EXPECT_EQ(pixels.NonWhite(), 16u) << c.what;  // one pixel in each cell
    EXPECT_EQ(DrawTypesLosing(pixels), c.losing) << c.what;
  }
  // A pixel with every channel above 240 is not counted at all.
  EXPECT_EQ(CountPage(TwoHead(), {241, 241, 241}).NonWhite(), 0u);
}

TEST(UnprintedPixels, TheSampleDoesNotDependOnTheBands) {
  // Diagonal black and blue stripes; bands of 5 rows, of 1 and the whole page count alike.
  const int width = 12 * kCell + 5;
  const int height = 12 * kCell + 3;
  std::vector<std::uint8_t> page;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) page.insert(page.end(), {static_cast<std::uint8_t>((x + y) % 3 == 0 ? 255 : 0), 0, 0});
  }
  std::vector<std::pair<std::size_t, std::size_t>> seen;
  for (const int bandHeight : {height, 5, 1}) {
    UnprintedPixels pixels(TwoHead());
    for (int top = 0; top < height; top += bandHeight) {
      pixels.AddPixels(page.data() + 3 * width * top, 3 * width, width, std::min(bandHeight, height - top), 0, top);
    }
    seen.emplace_back(pixels.NonWhite(), pixels.Unprinted(4));
  }
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_EQ(seen[0], seen[2]);
  // Bands side by side (a landscape page) count alike too.
  UnprintedPixels strips(TwoHead());
  for (int left = 0; left < width; left += 6) {
    strips.AddPixels(page.data() + 3 * left, 3 * width, std::min(6, width - left), height, left, 0);
  }
  EXPECT_EQ(std::make_pair(strips.NonWhite(), strips.Unprinted(4)), seen[0]);
  // About a third of the sampled pixels are blue.
  EXPECT_NEAR(static_cast<double>(seen[0].second) / static_cast<double>(seen[0].first), 1.0 / 3, 0.12);
}

TEST(UnprintedPixels, WarningNamesTheShareAndTheDrawTypesThatPrintIt) {
  const JobSettings twoHead = TwoHead();
  const UnprintedPixels blue = CountPage(twoHead, {255, 0, 0});
  EXPECT_EQ(UnprintedWarning(2, blue, 4, OfferedDrawTypes(twoHead)),
            "qv620: warning: page 2: 100% of the non-white pixels print no dot with draw type 4; "
            "--set draw_type=2, 3, 6, 7, 8 or 9 would print them\n");
  EXPECT_EQ(UnprintedWarning(1, blue, 8, OfferedDrawTypes(twoHead)), std::nullopt);

  // The one head offers its colour or greyscale.
  JobSettings oneHead = TwoHead();
  oneHead.priv.model = kModelCodeOneHead;
  oneHead.priv.drawType = 1;
  oneHead.priv.head1Use = 0;
  oneHead.priv.head2Colour = 0x000000;
  EXPECT_EQ(OfferedDrawTypes(oneHead), (std::vector<int>{1, 3}));
  EXPECT_EQ(UnprintedWarning(1, CountPage(oneHead, {255, 0, 0}), 1, OfferedDrawTypes(oneHead)),
            "qv620: warning: page 1: 100% of the non-white pixels print no dot with draw type 1; "
            "--set draw_type=3 would print them\n");
  // Nothing offered prints it: the share alone.
  EXPECT_EQ(UnprintedWarning(1, CountPage(oneHead, {240, 255, 255}), 1, OfferedDrawTypes(oneHead)),
            "qv620: warning: page 1: 100% of the non-white pixels print no dot with draw type 1\n");

  // A quarter lost is no warning, more is: a row of 16 cells, 4 of them blue, then 5.
  for (const int blueCells : {4, 5}) {
    const int width = 16 * kCell;
    std::vector<std::uint8_t> page;
    for (int y = 0; y < kCell; ++y) {
      for (int x = 0; x < width; ++x) {
        page.insert(page.end(), {static_cast<std::uint8_t>(x / kCell < blueCells ? 255 : 0), 0, 0});
      }
    }
    UnprintedPixels pixels(twoHead);
    pixels.AddPixels(page.data(), 3 * width, width, kCell, 0, 0);
    ASSERT_EQ(pixels.NonWhite(), 16u);
    const auto warning = UnprintedWarning(1, pixels, 4, OfferedDrawTypes(twoHead));
    if (blueCells == 4) {
      EXPECT_EQ(warning, std::nullopt);
    } else {
      EXPECT_EQ(warning,
                "qv620: warning: page 1: 31% of the non-white pixels print no dot with draw type 4; "
                "--set draw_type=2, 3, 6, 7, 8 or 9 would print them\n");
    }
  }
  // An empty page says nothing.
  EXPECT_EQ(UnprintedWarning(1, CountPage(twoHead, {255, 255, 255}), 4, OfferedDrawTypes(twoHead)), std::nullopt);
}

}  // namespace
}  // namespace qv::cli
