// Building test files from bytes written out by hand.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace qv::image::testing {

using Bytes = std::vector<std::uint8_t>;

inline void Add(Bytes& out, std::initializer_list<std::uint8_t> bytes) {
  for (const std::uint8_t byte : bytes) out.push_back(byte);
}
inline void Add(Bytes& out, const std::string& text) { out.insert(out.end(), text.begin(), text.end()); }
inline void Add(Bytes& out, const Bytes& more) {
  out.reserve(out.size() + more.size());  // without it GCC 12 at -O3 warns of a bound it cannot see
  out.insert(out.end(), more.begin(), more.end());
}
inline void AddZeros(Bytes& out, std::size_t count) {
  out.reserve(out.size() + count);
  out.insert(out.end(), count, 0);
}
inline void Put(Bytes& out, std::size_t offset, std::initializer_list<std::uint8_t> bytes) {
  std::copy(bytes.begin(), bytes.end(), out.begin() + static_cast<std::ptrdiff_t>(offset));
}

inline void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// "カード" in Shift-JIS.
inline const std::string kCardName = "\x83\x4a\x81\x5b\x83\x68";

// Header of a label on "カード" (54 × 86 mm), landscape, edge-rectangle corner marks with the
// dimensions 0.1, 0.2, 5, 6, 7, 8 and `count` objects.
inline Bytes LimHeader(const std::string& version, std::uint8_t count) {
  Bytes out;
  Add(out, "ZAM QV-610 / QV-620\r\n");
  Add(out, version + "\r\n");
  Add(out, kCardName);
  AddZeros(out, 26);
  Add(out, "\r\n");
  Add(out, {0xf0, 0xd2, 0x00, 0x00});  // 54000 µm
  Add(out, {0xf0, 0x4f, 0x01, 0x00});  // 86000 µm
  Add(out, {0x02, 0x00});              // landscape
  Add(out, {0x02, 0x00, 0x00, 0x00});  // corner marks on, edge rectangle
  Add(out, {0xcd, 0xcc, 0xcc, 0x3d, 0xcd, 0xcc, 0x4c, 0x3e, 0x00, 0x00, 0xa0, 0x40,
            0x00, 0x00, 0xc0, 0x40, 0x00, 0x00, 0xe0, 0x40, 0x00, 0x00, 0x00, 0x41});
  Add(out, "\r\n");
  Add(out, {count, 0x00, 0x00, 0x00});
  Add(out, "\r\n");
  return out;
}

// A text record at position (100, 200)–(600, 400), view (10, 20)–(60, 40), red, with the
// default font and the given text length.
inline Bytes TextRecord(std::uint8_t length) {
  Bytes r(304, 0);
  Put(r, 0, {6, 0, 0, 0});
  Put(r, 4, {10, 0, 0, 0, 20, 0, 0, 0, 60, 0, 0, 0, 40, 0, 0, 0});
  Put(r, 20, {100, 0, 0, 0, 200, 0, 0, 0, 0x58, 0x02, 0, 0, 0x90, 0x01, 0, 0});
  Put(r, 40, {18, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x90, 0x01, 0, 0, 0, 0, 0, 0x80, 1, 0, 2, 2});
  Put(r, 68, {0x82, 0x6c, 0x82, 0x72, 0x20, 0x82, 0x6f, 0x83, 0x53, 0x83, 0x56, 0x83, 0x62, 0x83, 0x4e});
  Put(r, 100, {0xff, 0, 0, 0});
  Put(r, 108, {length, 0, 0, 0});
  return r;
}

// A filled rectangle, 1 mm black pen, blue fill, at (0, 0)–(540, 860).
inline Bytes RectangleRecord() {
  Bytes r(304, 0);
  Put(r, 0, {3, 0, 0, 0});
  Put(r, 20, {0, 0, 0, 0, 0, 0, 0, 0, 0x1c, 0x02, 0, 0, 0x5c, 0x03, 0, 0});
  Put(r, 36, {0x00, 0x00, 0x80, 0x3f});  // 1.0 mm
  Put(r, 40, {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  Put(r, 56, {1, 0, 0, 0});
  Put(r, 60, {0, 0, 0, 0, 0, 0, 0xff, 0, 0, 0, 0, 0});
  return r;
}

// An image record naming path at (10, 10)–(20, 20).
inline Bytes ImageRecord(const std::string& path) {
  Bytes r(304, 0);
  Put(r, 0, {1, 0, 0, 0});
  Put(r, 20, {10, 0, 0, 0, 10, 0, 0, 0, 20, 0, 0, 0, 20, 0, 0, 0});
  std::copy(path.begin(), path.end(), r.begin() + 36);
  return r;
}

// A 2 × 2 one-bit bitmap file, bottom-up: black and white colours, rows 0b10 and 0b01.
inline Bytes TwoByTwoBitmap() {
  Bytes b;
  Add(b, {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0, 0});
  Add(b, {40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 8, 0, 0, 0});
  AddZeros(b, 16);
  Add(b, {0, 0, 0, 0, 0xff, 0xff, 0xff, 0});  // colour 0 black, 1 white
  Add(b, {0x80, 0, 0, 0, 0x40, 0, 0, 0});     // bottom row, top row
  return b;
}

}  // namespace qv::image::testing
