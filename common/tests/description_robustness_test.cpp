// Description files mutated at random: each parses or is refused, a parsed one survives its
// cache block unchanged, and every question asked of it stays inside what was parsed.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>

#include "common/description.h"
#include "common/description_cache_block.h"
#include "common/tests/description_test_compare.h"
#include "common/tests/description_test_files.h"
#include "platform/testing/random_seeds.h"

namespace qv {
namespace {

// Pieces of the statement syntax, so mutations make statements the parser takes seriously.
const char* const kPieces[] = {"*", ":", "\"", "/", "<", ">", "\n", "\r", " ", "*Default", "*Resolution ",
                               "*InputSlot ", "*Duplex ", "*Collate ", "*LanguageLevel: \"", "dpi", "99999999999",
                               "<FF", "*End", "*%", "\x81", "\xFF", "True", "False"};

// Applies one to five edits. Each position is drawn from the text as the previous edit left it, so
// the edits can overlap. The loop also stops once erasing has emptied the text, because random() %
// text.size() would then divide by zero.
std::string Mutate(std::string text, std::mt19937& random) {
  const int edits = 1 + static_cast<int>(random() % 5);
  for (int e = 0; e < edits && !text.empty(); ++e) {
    const std::size_t at = random() % text.size();
    switch (random() % 4) {
      case 0: text[at] = static_cast<char>(random()); break;
      // erase clamps the count at the end of the string, so an edit near the end removes fewer
      // than the 1 to 12 characters drawn.
      case 1: text.erase(at, 1 + random() % 12); break;
      case 2: text.insert(at, kPieces[random() % std::size(kPieces)]); break;
      // substr returns a copy, so the text can be inserted into itself. This duplicates up to 60
      // characters, often across statement boundaries.
      case 3: text.insert(at, text.substr(random() % text.size(), 1 + random() % 60)); break;
    }
  }
  return text;
}

TEST(DescriptionRobustness, MutatedFilesParseOrAreRefusedAndSurviveTheirCache) {
  // ReadBytes gives an empty string when the file cannot be opened, so the assertion below stops
  // the test before Mutate is handed nothing to edit.
  const std::string shipped = testing::ReadBytes(testing::ShippedDescription("QV620.PPD"));
  ASSERT_FALSE(shipped.empty());
  const std::string rich =
      "*LanguageLevel: \"2\"\n*ColorDevice: False\n*DefaultInputSlot: B\n*InputSlot A/<8EA9>: \"a\nb\"\n"
      "*InputSlot B/Bee: \"b\"\n*RequiresPageRegion A: False\n*Duplex None/Off: \"\"\n*Collate True: \"c\"\n"
      "*DefaultResolution: 600dpi\n*Resolution 300dpi: \"r3\"\n*Resolution 600dpi/Fine: \"r6\"\n"
      "*SetResolution 600dpi: \"600\"\n";
  testing::DescriptionScratch scratch;
  for (const std::uint32_t seed : qv::testing::RobustnessSeeds(1387)) {
    SCOPED_TRACE(qv::testing::SeedTrace(seed));
    std::mt19937 random(seed);
    int parsed = 0;
    for (int i = 0; i < 1500; ++i) {
      SCOPED_TRACE(i);
      // Every round starts from an unedited text, so damage does not pile up: odd rounds use the
      // shipped file, even rounds the short one.
      const std::string text = Mutate(i % 2 ? shipped : rich, random);
      const auto description = ParseDescription(scratch.write("TEST.PPD", text));
      if (!description) continue;
      ++parsed;
      // Starts at -1 to cover an index below the valid range; null is an accepted answer for any
      // index.
      for (int feature = -1; feature <= 6; ++feature) {
        const DescriptionFeature* found = description->feature(feature);
        if (found) {
          // The cast makes a negative offset huge, so one comparison checks both ends of the
          // feature list.
          EXPECT_LT(static_cast<std::size_t>(found - description->features().data()), description->features().size());
        }
      }
      EXPECT_GT(description->defaultResolution(), 0);
      // The answers are ignored here; the calls only have to cope with extreme values.
      for (int dpi : {INT_MIN, -1, 0, 300, 600, INT_MAX}) description->resolutionListed(dpi);
      description->hasDuplex();
      description->offersCollate(true);
      description->offersCollate(false);
      // The cache block holds the same description, or none when it would be too large.
      const auto block = FlattenDescription(*description);
      if (!block) continue;
      const auto back = UnflattenDescription(block->data(), block->size());
      // This assertion leaves the whole test, while one failing inside ExpectSameDescription only
      // leaves that helper.
      ASSERT_TRUE(back);
      testing::ExpectSameDescription(*back, *description);
    }
    // Without a floor the test would pass even if the parser refused every text: more than 100 of
    // the 1500 per seed must get through.
    EXPECT_GT(parsed, 100);
  }
}

}  // namespace
}  // namespace qv
