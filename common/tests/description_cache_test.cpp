// The description cache: its file name, its bytes, and when it is reused or rebuilt.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "common/description.h"
#include "common/description_builder.h"
#include "common/description_cache_block.h"
#include "common/tests/description_test_compare.h"
#include "common/tests/description_test_files.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing::DescriptionScratch;
using testing::ReadBytes;

// Makes the cache look older (negative) or newer than the description.
void AgeCache(const fs::path& description, const fs::path& cache, std::chrono::seconds cacheMinusDescription) {
  // Only the cache's time is set; the description keeps its own. An explicit distance makes the
  // order certain even when both files were written within one tick of the file clock.
  fs::last_write_time(cache, fs::last_write_time(description) + cacheMinusDescription);
}

// Only the last extension of the last path component is replaced: the dot in the directory
// "qv-2.3" stays, "QV620.old.PPD" keeps its ".old", and "QV620." does not end up with two dots. A
// path that names no file gives an empty cache path.
TEST(DescriptionCachePathTest, ReplacesTheFileNameExtension) {
  struct Case {
    const char* path;
    const char* cache;
  } cases[] = {
      {"/drivers/QV620.PPD", "/drivers/QV620.BPD"},
      {"/drivers/qv620.ppd", "/drivers/qv620.BPD"},
      {"/drivers/QV620", "/drivers/QV620.BPD"},
      {"/drivers/QV620.", "/drivers/QV620.BPD"},
      {"/drivers/QV620.old.PPD", "/drivers/QV620.old.BPD"},
      {"/opt/qv-2.3/QV620", "/opt/qv-2.3/QV620.BPD"},
      {"/opt/qv-2.3/QV620.PPD", "/opt/qv-2.3/QV620.BPD"},
      {"QV620.PPD", "QV620.BPD"},
      {"/drivers/", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DescriptionCachePath(c.path), fs::path(c.cache)) << c.path;
  }
}

// Runs the body with the scratch directory as the working directory, for short relative paths.
class DescriptionCacheTest : public ::testing::Test {
 protected:
  // The working directory belongs to the whole process, so TearDown has to restore it, or later
  // tests would resolve relative paths in this scratch directory. Short names matter because the
  // block stores the path: "T.PPD" takes the 5 units that kTinyCache holds, wherever the scratch
  // directory lies.
  void SetUp() override {
    previous_ = fs::current_path();
    fs::current_path(scratch_.dir());
  }
  void TearDown() override { fs::current_path(previous_); }

  DescriptionScratch scratch_;
  fs::path previous_;
};

// 183 bytes: header, one feature, one option, then the strings.
const std::vector<std::uint8_t> kTinyCache = {
    0xB7,
    0x00,
    0x00,
    0x00,
    'Q',
    'V',
    'D',
    'C',
    0x46,
    0x3C,
    0x00,
    0x00,  // size, tag, block CRC
    0x04,
    0x00,
    0xFC,
    0xD9,  // version, file CRC
    0x02,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,  // model 2, monochrome
    0x98,
    0x00,
    0x00,
    0x00,
    0x05,
    0x00,
    0x00,
    0x00,  // path at 152, 5 units
    0x58,
    0x00,
    0x00,
    0x00,
    0x01,
    0x00,
    0x00,
    0x00,  // features at 88, 1
    0xFF,
    0xFF,
    0xFF,
    0xFF,
    0xFF,
    0xFF,
    0xFF,
    0xFF,
    0xFF,
    0xFF,
    0xFF,
    0xFF,  // table: slot, feed, duplex
    0xFF,
    0xFF,
    0xFF,
    0xFF,
    0x00,
    0x00,
    0x00,
    0x00,  // collate none, resolution 0
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,  // 60 … 87
    // 88: feature "Resolution" at 162 (10), index 4, default 600 dpi, options at 112, 1
    0xA2,
    0x00,
    0x00,
    0x00,
    0x0A,
    0x00,
    0x00,
    0x00,
    0x04,
    0x00,
    0x00,
    0x00,
    0x58,
    0x02,
    0x00,
    0x00,
    0x70,
    0x00,
    0x00,
    0x00,
    0x01,
    0x00,
    0x00,
    0x00,
    // 112: option "600dpi" at 172 (6), "Fine" at 178 (4), "r" at 182 (1), "" at 183, flag 1, has both
    0xAC,
    0x00,
    0x00,
    0x00,
    0x06,
    0x00,
    0x00,
    0x00,
    0xB2,
    0x00,
    0x00,
    0x00,
    0x04,
    0x00,
    0x00,
    0x00,
    0xB6,
    0x00,
    0x00,
    0x00,
    0x01,
    0x00,
    0x00,
    0x00,
    0xB7,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x00,
    0x01,
    0x00,
    0x00,
    0x00,
    0x01,
    0x01,
    0x00,
    0x00,
    // 152: strings
    'T',
    0,
    '.',
    0,
    'P',
    0,
    'P',
    0,
    'D',
    0,
    'R',
    'e',
    's',
    'o',
    'l',
    'u',
    't',
    'i',
    'o',
    'n',
    '6',
    '0',
    '0',
    'd',
    'p',
    'i',
    'F',
    'i',
    'n',
    'e',
    'r',
};
// kTinyCache holds the checksum of exactly these bytes, 0xD9FC, and a CRC over the block itself,
// so changing one character here calls for new bytes there. There is no default statement, so the
// only resolution listed, 600, becomes the default.
const char kTinyDescription[] = "*LanguageLevel: 2\n*ColorDevice: False\n*Resolution 600dpi/Fine: \"r\"\n";

// No T.BPD exists yet, so the load has to parse the text and write the cache. Comparing the whole
// file pins the format down to its zero bytes.
TEST_F(DescriptionCacheTest, WritesTheCacheBlock) {
  scratch_.write("T.PPD", kTinyDescription);
  const auto d = LoadDescription("T.PPD");
  ASSERT_TRUE(d);
  const std::string written = ReadBytes("T.BPD");
  EXPECT_EQ(std::vector<std::uint8_t>(written.begin(), written.end()), kTinyCache);
}

TEST_F(DescriptionCacheTest, ReadsTheCacheBlock) {
  scratch_.write("T.PPD", "");  // the cache, newer than this, is what counts
  scratch_.write("T.BPD", std::string(kTinyCache.begin(), kTinyCache.end()));
  AgeCache("T.PPD", "T.BPD", std::chrono::seconds(5));
  const auto d = LoadDescription("T.PPD");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->path(), u"T.PPD");
  // An empty file has checksum 0, so this value can only come from the block: a load does not hold
  // the stored checksum against the description's present bytes. Parsing the empty file would
  // likewise give model 1, colour and 300 dpi.
  EXPECT_EQ(d->checksum(), 0xD9FC);
  EXPECT_EQ(d->modelCode(), 2);
  EXPECT_FALSE(d->colorDevice());
  EXPECT_EQ(d->defaultResolution(), 600);
  ASSERT_TRUE(d->feature(kFeatureResolution));
  const DescriptionOption& option = d->feature(kFeatureResolution)->options.at(0);
  EXPECT_EQ(option.name, "600dpi");
  EXPECT_EQ(option.translation, "Fine");
  EXPECT_EQ(option.value, "r");
  EXPECT_EQ(d->feature(kFeatureInputSlot), nullptr);
}

// The parsed description is the yardstick. The first load parses and writes R.BPD; the second
// finds a cache that is not older than the description and reads it. The s suffix keeps the text
// whole, since a plain literal converted to std::string would end at the NUL inside the last
// value.
TEST_F(DescriptionCacheTest, RoundTripsEveryField) {
  const std::string text =
      "*LanguageLevel: \"2\"\n*ColorDevice: False\n"
      "*DefaultInputSlot: B\n*InputSlot A/<8EA9>: \"a\nsecond line\"\n*InputSlot B: \"\"\n"
      "*RequiresPageRegion A: False\n"
      "*Duplex None/Off: \"\"\n*Collate True: \"c\"\n*DefaultManualFeed: True\n*ManualFeed True: \"m\"\n"
      "*DefaultResolution: 600dpi\n*Resolution 300dpi: \"r3\"\n*Resolution 600dpi: \"r6\"\n"
      "*SetResolution 600dpi: \"600\"\n*DefaultInstalledMemory: 8MB\n"
      "*Foo Bar: \"nul\0inside\"\n"s;
  scratch_.write("R.PPD", text);
  const auto parsed = ParseDescription("R.PPD");
  ASSERT_TRUE(parsed);
  const auto first = LoadDescription("R.PPD");
  ASSERT_TRUE(first);
  const std::string cache = ReadBytes("R.BPD");
  const auto second = LoadDescription("R.PPD");
  ASSERT_TRUE(second);
  EXPECT_EQ(ReadBytes("R.BPD"), cache);
  testing::ExpectSameDescription(*first, *parsed);
  testing::ExpectSameDescription(*second, *parsed);
}

TEST_F(DescriptionCacheTest, StaleCacheIsRebuilt) {
  scratch_.write("Q.PPD", "*LanguageLevel: \"1\"\n");
  ASSERT_EQ(LoadDescription("Q.PPD")->modelCode(), 1);
  ASSERT_TRUE(fs::exists("Q.BPD"));

  // A newer cache is believed even when the description changed.
  scratch_.write("Q.PPD", "*LanguageLevel: \"2\"\n");
  // Equal times count as fresh, so the cached model 1 still wins over the 2 now in the file.
  AgeCache("Q.PPD", "Q.BPD", std::chrono::seconds(0));
  EXPECT_EQ(LoadDescription("Q.PPD")->modelCode(), 1);
  AgeCache("Q.PPD", "Q.BPD", std::chrono::seconds(10));
  EXPECT_EQ(LoadDescription("Q.PPD")->modelCode(), 1);

  // Touching the description makes the next load parse it and rewrite the cache.
  AgeCache("Q.PPD", "Q.BPD", std::chrono::seconds(-10));
  // The cache is set back instead of the description forward: against a description time in the
  // future, even the cache rewritten here would be older.
  EXPECT_EQ(LoadDescription("Q.PPD")->modelCode(), 2);
  EXPECT_EQ(ReadBytes("Q.BPD").at(16), 2);  // the model code in the rewritten cache
  // If the rewritten cache were older than its description, the next load would have to parse
  // again.
  EXPECT_GE(fs::last_write_time("Q.BPD"), fs::last_write_time("Q.PPD"));
  EXPECT_EQ(LoadDescription("Q.PPD")->modelCode(), 2);
}

TEST_F(DescriptionCacheTest, ForeignCacheIsRebuilt) {
  fs::copy_file(testing::ShippedDescription("QV620.PPD"), "QV620.PPD");
  fs::copy_file(testing::ShippedDescription("QV610.PPD"), "QV610.PPD");
  ASSERT_EQ(LoadDescription("QV610.PPD")->modelCode(), 2);
  // QV620.PPD must not be loaded before this copy: that would write QV620.BPD, and copy_file
  // without an overwrite option throws when the target exists.
  fs::copy_file("QV610.BPD", "QV620.BPD");
  // The copied cache is newer and undamaged, so what rules it out is the file name stored in it,
  // QV610.PPD.
  AgeCache("QV620.PPD", "QV620.BPD", std::chrono::seconds(10));
  const auto d = LoadDescription("QV620.PPD");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->modelCode(), 1);
  EXPECT_EQ(d->path(), u"QV620.PPD");
  // The wrong cache is replaced on disk too, not just passed over for this load.
  EXPECT_NE(ReadBytes("QV620.BPD"), ReadBytes("QV610.BPD"));
}

// Only the last component of the stored path counts, with either slash as separator, so a cache
// written under another directory is still accepted. A trailing backslash leaves an empty name,
// which does not match, and "QV620.PPDX" shows that the whole name is compared, not a prefix.
TEST_F(DescriptionCacheTest, StoredFileNameComparedIgnoringCaseAndSeparator) {
  struct Case {
    const char16_t* storedPath;
    bool accepted;
  } cases[] = {
      {u"C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\qv620.ppd", true},
      {u"/usr/share/qv620/Qv620.Ppd", true},
      {u"QV620.PPD", true},
      {u"C:\\drivers\\QV610.PPD", false},
      {u"C:\\drivers\\QV620.PPD\\", false},
      {u"QV620.PPDX", false},
  };
  scratch_.write("QV620.PPD", "*LanguageLevel: \"1\"\n");
  for (const auto& c : cases) {
    Description stored;
    DescriptionBuilder::path(stored) = c.storedPath;
    DescriptionBuilder::modelCode(stored) = 7;  // marks the cached one
    const auto block = FlattenDescription(stored);
    ASSERT_TRUE(block);
    scratch_.write("QV620.BPD", std::string(block->begin(), block->end()));
    // Being newer, the cache can only be refused for its name. An accepted one yields the marker
    // 7, a refused one the 1 parsed from the file. The block is written afresh for each case,
    // because a refusal replaces it.
    AgeCache("QV620.PPD", "QV620.BPD", std::chrono::seconds(10));
    const auto d = LoadDescription("QV620.PPD");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->modelCode(), c.accepted ? 7 : 1) << testing::Narrow(c.storedPath);
  }
}

TEST_F(DescriptionCacheTest, UnusableCacheFiles) {
  scratch_.write("M.PPD", "*LanguageLevel: \"2\"\n");
  // A cache that cannot be written still gives the description.
  fs::create_directory("M.BPD");
  // A plain delete removes an empty directory but fails on one with a file in it, so nothing can
  // quietly clear the way for a cache here.
  scratch_.write("M.BPD/keep", "x");
  EXPECT_EQ(LoadDescription("M.PPD")->modelCode(), 2);
  EXPECT_TRUE(fs::is_directory("M.BPD"));

  // A description file that carries the cache's own name is never overwritten.
  scratch_.write("D.BPD", "*LanguageLevel: \"2\"\n");
  // The cache path of "D.BPD" is "D.BPD" itself. Its text is no valid block, so it is parsed, and
  // storing the result would destroy the source.
  EXPECT_EQ(LoadDescription("D.BPD")->modelCode(), 2);
  EXPECT_EQ(ReadBytes("D.BPD"), "*LanguageLevel: \"2\"\n");

  // No description, no cache.
  EXPECT_FALSE(LoadDescription("NONE.PPD"));
  EXPECT_FALSE(fs::exists("NONE.BPD"));
  // A failing parse writes no cache either.
  scratch_.write("F.PPD", "*" + std::string(41, 'K') + ": x\n");
  // A keyword of 41 characters is one over the limit and fails the whole parse, so there is
  // nothing to store.
  EXPECT_FALSE(LoadDescription("F.PPD"));
  EXPECT_FALSE(fs::exists("F.BPD"));
}

}  // namespace
}  // namespace qv
