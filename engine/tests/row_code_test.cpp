// Row code: literal runs, repeats of at most 126 bytes, runs examined anew.
#include <gtest/gtest.h>

#include <numeric>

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

}  // namespace
}  // namespace qv::engine::testing
