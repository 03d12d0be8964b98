// Damaged, truncated and hostile cache files are rejected and rebuilt, never read out of bounds.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>

#include "common/description.h"
#include "common/description_builder.h"
#include "common/description_cache_block.h"
#include "common/tests/description_test_compare.h"
#include "common/tests/description_test_files.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

const char kRichDescription[] =
    "*LanguageLevel: \"2\"\n*ColorDevice: False\n"
    "*DefaultInputSlot: B\n*InputSlot A/<8EA9>: \"a\nsecond line\"\n*InputSlot B/Bee: \"b\"\n"
    "*RequiresPageRegion A: False\n"
    "*Duplex None/Off: \"\"\n*Collate True: \"c\"\n*Collate False: \"nc\"\n"
    "*DefaultManualFeed: True\n*ManualFeed True: \"m\"\n"
    "*DefaultResolution: 600dpi\n*Resolution 300dpi: \"r3\"\n*Resolution 600dpi/Fine: \"r6\"\n"
    "*SetResolution 600dpi: \"600\"\n*DefaultInstalledMemory: 8MB\n";

class DescriptionCacheDamageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    description_ = scratch_.write("QV620.PPD", kRichDescription);
    cache_ = DescriptionCachePath(description_);
    expected_ = ParseDescription(description_);
    ASSERT_TRUE(expected_);
    ASSERT_TRUE(LoadDescription(description_));
    valid_ = testing::ReadBytes(cache_);
    ASSERT_GT(valid_.size(), kDescriptionCacheHeaderSize);
    ASSERT_LT(valid_.size(), 0x10000u);  // so that 0x10000 is out of bounds everywhere
  }

  // Loads with the given bytes as a cache newer than the description.
  std::unique_ptr<Description> loadWith(const std::string& cache) {
    scratch_.write(cache_.filename().string(), cache);
    fs::last_write_time(cache_, fs::last_write_time(description_) + std::chrono::seconds(5));
    return LoadDescription(description_);
  }

  // The damaged cache must be ignored: the right description, and a sound cache written again.
  void expectRebuilt(const std::string& cache) {
    const auto d = loadWith(cache);
    ASSERT_TRUE(d);
    testing::ExpectSameDescription(*d, *expected_);
    EXPECT_EQ(testing::ReadBytes(cache_), valid_);
  }

  static std::string withBlockChecksum(std::string block) {
    if (block.size() < kDescriptionCacheChecksumOffset + 2) return block;
    block[kDescriptionCacheChecksumOffset] = block[kDescriptionCacheChecksumOffset + 1] = 0;
    const std::uint16_t crc =
        DescriptionCacheBlockChecksum(reinterpret_cast<const std::uint8_t*>(block.data()), block.size());
    block[kDescriptionCacheChecksumOffset] = static_cast<char>(crc & 0xFF);
    block[kDescriptionCacheChecksumOffset + 1] = static_cast<char>(crc >> 8);
    return block;
  }

  static std::string withWord(std::string block, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) block[at + i] = static_cast<char>(value >> (8 * i));
    return withBlockChecksum(std::move(block));
  }

  testing::DescriptionScratch scratch_;
  fs::path description_;
  fs::path cache_;
  std::unique_ptr<Description> expected_;
  std::string valid_;
};

TEST_F(DescriptionCacheDamageTest, EveryChangedByteIsNoticed) {
  for (std::size_t i = 0; i < valid_.size(); ++i) {
    for (unsigned char flip : {0x01, 0xFF}) {
      SCOPED_TRACE("byte " + std::to_string(i) + " ^ " + std::to_string(flip));
      std::string damaged = valid_;
      damaged[i] = static_cast<char>(damaged[i] ^ flip);
      expectRebuilt(damaged);
      if (HasFailure()) return;
    }
  }
}

TEST_F(DescriptionCacheDamageTest, TruncatedOrExtendedCache) {
  for (std::size_t length = 0; length < valid_.size(); ++length) {
    SCOPED_TRACE("length " + std::to_string(length));
    expectRebuilt(valid_.substr(0, length));
    if (HasFailure()) return;
  }
  expectRebuilt(valid_ + '\0');
  // The size field agrees with the shorter file, the checksum too: the references do not.
  std::string shorter = valid_.substr(0, valid_.size() - 1);
  expectRebuilt(withWord(shorter, 0, static_cast<std::uint32_t>(shorter.size())));
}

TEST_F(DescriptionCacheDamageTest, OutOfBoundsReferencesWithAValidChecksum) {
  auto word = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(valid_[at + i])) << (8 * i);
    return v;
  };
  // Every offset, length, count, index and table entry of the block.
  std::vector<std::size_t> fields = {24, 28, 32, 36, 40, 44, 48, 52, 56};
  const std::uint32_t featuresAt = word(32);
  for (std::uint32_t f = 0; f < word(36); ++f) {
    const std::size_t at = featuresAt + f * kDescriptionCacheFeatureSize;
    for (std::size_t field : {0, 4, 8, 16, 20}) fields.push_back(at + field);
    for (std::uint32_t o = 0; o < word(at + 20); ++o) {
      const std::size_t optionAt = word(at + 16) + o * kDescriptionCacheOptionSize;
      for (std::size_t field = 0; field <= 32; field += 4) fields.push_back(optionAt + field);
    }
  }
  ASSERT_GT(fields.size(), 60u);
  for (std::size_t at : fields) {
    for (std::uint32_t value : {0xFFFFFFFFu, 0x80000000u, 0x7FFFFFFFu, 0xFFFFFFF0u, 0x10000u}) {
      SCOPED_TRACE("word at " + std::to_string(at) + " = " + std::to_string(value));
      expectRebuilt(withWord(valid_, at, value));
      if (HasFailure()) return;
    }
  }
  // Other versions and foreign blocks with a valid checksum.
  std::string version3 = valid_;
  version3[kDescriptionCacheVersionOffset] = 3;
  expectRebuilt(withBlockChecksum(version3));
  std::string tag = valid_;
  tag[4] = 'X';
  expectRebuilt(withBlockChecksum(tag));
}

// Records read twice would let a small hostile block unfold into a description far larger
// than itself: a block never yields more records and strings than it holds.
TEST_F(DescriptionCacheDamageTest, SharedRecordsAreRejected) {
  Description three;
  DescriptionBuilder::path(three) = u"QV620.PPD";
  for (const char* name : {"A", "B", "C"}) DescriptionBuilder::features(three).emplace_back().name = name;
  DescriptionBuilder::features(three)[0].options.emplace_back().name = "x";
  const auto flat = FlattenDescription(three);
  ASSERT_TRUE(flat);
  const std::string block(flat->begin(), flat->end());
  ASSERT_TRUE(UnflattenDescription(flat->data(), flat->size()));
  // Header 88 bytes, features at 88, 112 and 136, A's one option at 160.
  std::string shared = block;  // B and C list A's option too
  for (std::size_t feature : {112, 136}) {
    shared = withWord(withWord(shared, feature + 16, 160), feature + 20, 1);
  }
  const std::string onHeader = withWord(block, 32, 0);  // the features read from the header
  for (const std::string& hostile : {shared, onHeader}) {
    EXPECT_FALSE(UnflattenDescription(reinterpret_cast<const std::uint8_t*>(hostile.data()), hostile.size()));
    expectRebuilt(hostile);
  }
}

// Whatever a block with a valid checksum holds, loading it never reads outside it or fails.
TEST_F(DescriptionCacheDamageTest, HostileBlocksNeverCrash) {
  const std::uint32_t size = static_cast<std::uint32_t>(valid_.size());
  for (std::size_t at = 4; at + 4 <= valid_.size(); at += 4) {
    for (std::uint32_t value : {0u, 1u, 2u, size - 1, size, size + 1, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
      const auto d = loadWith(withWord(valid_, at, value));
      ASSERT_TRUE(d) << "word at " << at;
      d->defaultResolution();
      d->resolutionListed(600);
      d->hasDuplex();
      d->offersCollate(true);
    }
  }
  std::mt19937 random(620);
  for (int round = 0; round < 1500; ++round) {
    std::string block = valid_;
    const int changes = 1 + round % 4;
    for (int i = 0; i < changes; ++i) {
      block[4 + random() % (block.size() - 4)] = static_cast<char>(random());
    }
    const auto d = loadWith(withBlockChecksum(block));
    ASSERT_TRUE(d) << "round " << round;
    for (int index = 0; index < 5; ++index) {
      if (const DescriptionFeature* f = d->feature(index)) {
        ASSERT_EQ(f->index, index);
      }
    }
  }
}

}  // namespace
}  // namespace qv
