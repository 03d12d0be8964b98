// The clipboard block written and read: exact bytes, and blocks from elsewhere that must be refused.
#include "label/editing/clipboard_block.h"
#include "platform/testing/random_seeds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

namespace qv::image {
namespace {

// Checks the clipboard block's encoder and decoder against bytes built by hand. A block is a
// 32-bit little-endian length, a 304-byte record and, for text objects only, the text with a
// terminating zero; the length counts what follows it. The tests first fix the exact bytes, then
// damage blocks that are known to decode, and last cut and scramble them. Put32 stores the low
// byte first whatever the machine's own order, and TextRecord supplies the valid record the text
// cases start from.
void Put32(std::uint8_t* at, std::uint32_t v) {
  at[0] = v & 0xff;
  at[1] = (v >> 8) & 0xff;
  at[2] = (v >> 16) & 0xff;
  at[3] = v >> 24;
}

// Bytes not set here stay zero, which also fills the high bytes of the little-endian fields. The
// text length is fixed at 3, so a caller either encodes three bytes of text or changes byte 108.
ClipRecordBytes TextRecord() {
  ClipRecordBytes r{};
  r[0] = 6;  // kind: text
  r[4] = 10;
  r[8] = 20;
  r[12] = 110;
  r[16] = 70;  // view rectangle
  r[20] = 30;
  r[24] = 40;
  // 300 in two bytes: 0x2c is 44, plus 1 × 256.
  r[28] = 0x2c;
  r[29] = 1;
  r[32] = 0xc8;  // position 30,40,300,200
  r[40] = 18;    // font size in points
  r[108] = 3;    // text length
  r[112] = 0xaa;
  r[113] = 0xbb;  // a run-time slot holding a stale reference
  return r;
}

TEST(ClipboardBlock, TextObjectBlockIsLengthRecordTextAndTerminator) {
  const ClipRecordBytes record = TextRecord();
  // The length in the record counts bytes, not characters: one for "A" and two for "あ" make 3.
  const std::vector<std::uint8_t> block = EncodeClipboardBlock(record, "A\x82\xa0");  // "A" and "あ"

  // 4 for the length, 304 for the record, 3 for the text and 1 for the terminator: 312 bytes.
  std::vector<std::uint8_t> expected(4 + 304 + 4, 0);
  expected[0] = 0x34;
  expected[1] = 0x01;  // 308 = 305 + 3
  std::memcpy(&expected[4], record.data(), 304);
  expected[4 + 112] = 0;
  expected[4 + 113] = 0;  // the slot goes out as zero
  expected[308] = 'A';
  expected[309] = 0x82;
  expected[310] = 0xa0;
  expected[311] = 0;
  EXPECT_EQ(block, expected);

  const auto read = DecodeClipboardBlock(block);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->text, "A\x82\xa0");
  // Compared with the record as sent, so the slot comes back as zero and not as the 0xaa, 0xbb put
  // in.
  EXPECT_EQ(0, std::memcmp(read->record.data(), &expected[4], 304));
}

TEST(ClipboardBlock, ShapeBlockIsLengthAndRecordOnly) {
  ClipRecordBytes record{};
  record[0] = 3;  // rectangle
  record[20] = 5;
  record[28] = 50;
  record[32] = 25;
  Put32(&record[36], 0x3dcccccd);  // pen width 0.1
  record[108] = 9;                 // not a text: no length is looked at, none written
  record[296] = 0x11;              // bitmap slot
  const auto block = EncodeClipboardBlock(record, "ignored");
  std::vector<std::uint8_t> expected(308, 0);
  expected[0] = 0x30;
  expected[1] = 0x01;  // 304
  std::memcpy(&expected[4], record.data(), 304);
  expected[4 + 296] = 0;
  EXPECT_EQ(block, expected);
  const auto read = DecodeClipboardBlock(block);
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->text.empty());
  // The stray 9 survives the round trip, because a shape's text length is carried along without
  // being checked.
  EXPECT_EQ(read->record[108], 9);
}

TEST(ClipboardBlock, EmptyTextAndRoundedBlockSizesPaste) {
  ClipRecordBytes record = TextRecord();
  record[108] = 0;
  auto block = EncodeClipboardBlock(record, "");
  // An empty text still has its terminator: 304 + 1 = 305, whose low byte is 0x31.
  EXPECT_EQ(block.size(), 4u + 305u);
  EXPECT_EQ(block[0], 0x31);
  // The platform may hand over a block rounded up in size: the extra bytes are not read.
  block.resize(block.size() + 13, 0xee);
  const auto read = DecodeClipboardBlock(block);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->text, "");
}

TEST(ClipboardBlock, ShortOrInconsistentBlocksPasteNothing) {
  const auto good = EncodeClipboardBlock(TextRecord(), "abc");
  ClipRecordBytes image{};
  image[0] = 1;
  // Copies the ten characters without a terminator; the zeroed record supplies it.
  std::memcpy(&image[36], "/tmp/a.bmp", 10);
  const auto goodImage = EncodeClipboardBlock(image, "");
  // Both undamaged blocks have to decode, or the refusals below would prove nothing about the
  // damage.
  ASSERT_TRUE(DecodeClipboardBlock(good));
  ASSERT_TRUE(DecodeClipboardBlock(goodImage));

  struct Case {
    const char* what;
    std::vector<std::uint8_t> base;
    std::function<void(std::vector<std::uint8_t>&)> damage;
  };
  // Offsets are written as 4 + n because the record starts after the four length bytes. Each entry
  // spoils one thing: 303, for example, is one byte less than a record, and 304 leaves a text
  // object no room for its terminator.
  const std::vector<Case> cases = {
      {"empty", good, [](auto& b) { b.clear(); }},
      {"only the length", good, [](auto& b) { b.resize(4); }},
      {"record cut short", good, [](auto& b) { b.resize(200); }},
      {"text cut short", good, [](auto& b) { b.resize(b.size() - 2); }},
      {"length beyond the block", good, [](auto& b) { Put32(b.data(), 0x7fffffff); }},
      {"negative length", good, [](auto& b) { Put32(b.data(), 0xffffffff); }},
      {"length below a record", good, [](auto& b) { Put32(b.data(), 303); }},
      {"text length not matching the block", good, [](auto& b) { b[4 + 108] = 2; }},
      {"negative text length", good, [](auto& b) { Put32(&b[4 + 108], 0xfffffffe); }},
      {"text object without its text", good, [](auto& b) { Put32(b.data(), 304); }},
      {"shape with trailing text", goodImage, [](auto& b) { Put32(b.data(), 305); b.push_back(0); }},
      {"unknown kind 0", good, [](auto& b) { b[4] = 0; }},
      {"unknown kind 7", good, [](auto& b) { b[4] = 7; }},
      {"image path without terminator", goodImage, [](auto& b) { std::memset(&b[4 + 36], 'a', 260); }},
      {"image without path", goodImage, [](auto& b) { b[4 + 36] = 0; }},
      {"position far off any paper", good, [](auto& b) { Put32(&b[4 + 28], 0x7fffffff); }},
      {"view rectangle far off", good, [](auto& b) { Put32(&b[4 + 4], 0x80000000); }},
      {"font size beyond any font", good, [](auto& b) { Put32(&b[4 + 40], 0x00100000); }},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case keeps one case's damage out of the next.
    auto block = c.base;
    c.damage(block);
    EXPECT_FALSE(DecodeClipboardBlock(block)) << c.what;
  }
}

TEST(ClipboardBlock, ShapeValuesNoShapeCanHaveAreRefused) {
  ClipRecordBytes round{};
  round[0] = 4;
  Put32(&round[36], 0x3f800000);  // 1 mm
  round[72] = 5;
  round[76] = 5;
  // The unchanged record must be accepted first, so that a refusal below can only come from the
  // one value replaced.
  ASSERT_TRUE(DecodeClipboardBlock(EncodeClipboardBlock(round, "")));
  for (auto [offset, bits] : std::vector<std::pair<int, std::uint32_t>>{
           {36, 0x7fc00000},  // pen width NaN
           {36, 0x7f800000},  // infinite
           {36, 0xbf800000},  // −1 mm
           {36, 0x41a80000},  // 21 mm
           {72, 0xffffffff},  // corner width −1
           {76, 0x7fffffff}}) {
    auto bad = round;
    Put32(&bad[static_cast<std::size_t>(offset)], bits);
    EXPECT_FALSE(DecodeClipboardBlock(EncodeClipboardBlock(bad, ""))) << offset << " " << bits;
  }
}

TEST(ClipboardBlock, CutAndScrambledBlocksAreReadOnlyInsideThemselves) {
  const auto good = EncodeClipboardBlock(TextRecord(), "abc");
  // Tries each shorter length from 0 to 311 of the 312-byte block; the full length is left out
  // because it decodes.
  for (std::size_t size = 0; size < good.size(); ++size) {
    const std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_FALSE(DecodeClipboardBlock(cut)) << size;
  }
  for (const std::uint32_t seed : qv::testing::RobustnessSeeds(620)) {
    // Names the seed in a failure message; the same seed repeats the same sequence of damage.
    SCOPED_TRACE(qv::testing::SeedTrace(seed));
    std::mt19937 random(seed);
    for (int round = 0; round < 2000; ++round) {
      // Exact-size copies, so the sanitizers see any read beyond the block.
      std::vector<std::uint8_t> block = good;
      for (int flips = 0; flips < 4; ++flips) {
        // About one write in four is aimed at the length field. Chosen evenly over 312 bytes,
        // those four would be hit only about once in 78 writes.
        const std::size_t at = random() % 4 == 0 ? random() % 4 : random() % block.size();
        block[at] = static_cast<std::uint8_t>(random());
      }
      // About one round in eight is also cut short, possibly to nothing.
      block.resize(random() % 8 == 0 ? random() % block.size() : block.size());
      // Scrambled bytes can still form a valid block, so decoding is allowed; the text it yields
      // must then fit inside the block.
      if (const auto read = DecodeClipboardBlock(block)) {
        EXPECT_LE(4 + 304 + read->text.size(), block.size());
      }
    }
  }
}

}  // namespace
}  // namespace qv::image
