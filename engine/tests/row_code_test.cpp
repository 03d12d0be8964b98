// Row code: literal runs, repeats of at most 126 bytes, runs examined anew.
#include <gtest/gtest.h>

#include <numeric>
#include <random>

#include "engine/row_code.h"
#include "engine/tests/test_bytes.h"

namespace qv::engine::testing {
namespace {

Bytes Encode(const Bytes& row) {
  Bytes out(MaxRowCodeSize(row.size()) + 1, 0xEE);
  const std::size_t size = EncodeRow(row.data(), row.size(), out.data());
  EXPECT_LE(size, MaxRowCodeSize(row.size()));
  out.resize(size);
  return out;
}

Bytes Counting(std::size_t count) {
  Bytes bytes(count);
  std::iota(bytes.begin(), bytes.end(), std::uint8_t{0});
  return bytes;
}

TEST(RowCode, CodesRowsAsThePrinterReadsThem) {
  struct Case {
    const char* name;
    Bytes row;
    Bytes code;
  };
  const Bytes counting127 = Counting(127);
  const Case cases[] = {
      {"mixed row", Hex("FF FF FF FF 12 34 34 00"), Hex("FE FF 01 FF 12 00 34 01 34 00")},
      {"300 equal bytes", Repeat(0xAA, 300), Hex("83 AA 83 AA D2 AA 00 AA")},
      {"one byte", Hex("05"), Hex("00 05")},
      {"a pair is a one-byte repeat and a literal", Hex("AB AB"), Hex("00 AB 00 AB")},
      {"127 equal bytes", Repeat(0x11, 127), Hex("83 11 00 11")},
      {"three equal bytes", Hex("00 00 00"), Hex("FF 00 00 00")},
      {"literal run closes at 127 bytes", Counting(128),
       Concat({Hex("7E"), counting127, Hex("00 7F")})},
      {"pairs cost two bytes each", Hex("01 01 02 02"), Hex("00 01 00 01 00 02 00 02")},
  };
  for (const Case& c : cases) EXPECT_EQ(Dump(Encode(c.row)), Dump(c.code)) << c.name;
}

// The row code taken byte by byte, as the printer's decoder reads it: the reference for the
// coder, which looks ahead eight bytes at a time.
Bytes ByteByByteCode(const Bytes& row) {
  Bytes code;
  Bytes literal;
  auto closeLiteral = [&] {
    if (literal.empty()) return;
    code.push_back(static_cast<std::uint8_t>(literal.size() - 1));
    code.insert(code.end(), literal.begin(), literal.end());
    literal.clear();
  };
  for (std::size_t i = 0; i < row.size();) {
    if (i + 1 < row.size() && row[i + 1] == row[i]) {
      closeLiteral();
      std::size_t count = 1;
      while (i + count + 1 < row.size() && row[i + count + 1] == row[i] && count < 126) ++count;
      code.push_back(static_cast<std::uint8_t>(1 - static_cast<int>(count)));
      code.push_back(row[i]);
      i += count;
    } else {
      if (literal.size() == 127) closeLiteral();
      literal.push_back(row[i++]);
    }
  }
  closeLiteral();
  return code;
}

// Rows of every length up to a few words past the longest runs, made of literal stretches and
// runs of random lengths, including runs around the 126-byte limit and at the row's ends.
TEST(RowCode, MixedRowsCodeAsTakenByteByByte) {
  std::mt19937 random(620);
  for (int trial = 0; trial < 3000; ++trial) {
    const std::size_t size = trial < 300 ? static_cast<std::size_t>(trial) : random() % 700;
    Bytes row;
    while (row.size() < size) {
      const std::size_t run = random() % 3 == 0 ? 1 + random() % 140 : 1 + random() % 3;
      const auto value = static_cast<std::uint8_t>(random() % 4 == 0 ? 0 : random());
      row.insert(row.end(), std::min(run, size - row.size()), value);
    }
    ASSERT_EQ(Dump(Encode(row)), Dump(ByteByByteCode(row))) << "row of " << size << " bytes, trial " << trial;
  }
}

}  // namespace
}  // namespace qv::engine::testing
