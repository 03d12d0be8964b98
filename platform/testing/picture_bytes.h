// Picture files written byte by byte for tests: PNGs with exactly the chunks a test asks for and
// a flat grey JPEG of any size that costs almost nothing to write.
#pragma once

#include <QByteArray>
#include <QRect>

#include <algorithm>

#include <cstdint>
#include <string>
#include <vector>

namespace qv::testing {

inline std::string BigEndianBytes(std::uint32_t value, int bytes = 4) {
  std::string out;
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

inline std::uint32_t PngCrc(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// One PNG chunk: length, type, data, checksum.
inline std::string PngChunk(const std::string& type, const std::string& data) {
  return BigEndianBytes(static_cast<std::uint32_t>(data.size())) + type + data + BigEndianBytes(PngCrc(type + data));
}

// A pHYs chunk: x and y pixels per unit, unit 1 = metre, 0 = aspect ratio only.
inline std::string PngPhys(std::uint32_t x, std::uint32_t y, int unit = 1) {
  return PngChunk("pHYs", BigEndianBytes(x) + BigEndianBytes(y) + std::string(1, static_cast<char>(unit)));
}

// An 8-bit grey PNG: the header, `before` (chunks ahead of the data), the pixels (grey, black
// in the rectangles `black`), `after`, the end.
inline std::string GreyPng(int width, int height, int grey, const std::string& before = {},
                           const std::string& after = {}, const std::vector<QRect>& black = {}) {
  QByteArray raw;
  raw.reserve((static_cast<qsizetype>(width) + 1) * height);
  for (int y = 0; y < height; ++y) {
    raw.append('\0');  // no filter
    const qsizetype row = raw.size();
    raw.append(width, static_cast<char>(grey));
    for (const QRect& mark : black) {
      if (y < mark.top() || y > mark.bottom()) continue;
      for (int x = std::max(mark.left(), 0); x <= std::min(mark.right(), width - 1); ++x) raw[row + x] = '\0';
    }
  }
  const QByteArray zlib = qCompress(raw).mid(4);  // qCompress puts the length in front
  const std::string header = BigEndianBytes(static_cast<std::uint32_t>(width)) +
                             BigEndianBytes(static_cast<std::uint32_t>(height)) + std::string("\x08\x00\x00\x00\x00", 5);
  return std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header) + before +
         PngChunk("IDAT", zlib.toStdString()) + after + PngChunk("IEND", "");
}

// A baseline three-component JPEG of flat mid grey (128, 128, 128) without a JFIF segment (so
// no stored resolution): every 8 × 8 block codes a zero DC difference and an end of block, one
// bit each, through one-code Huffman tables, so a 48-megapixel picture is some 560 kB of zeros.
inline std::string FlatGreyJpeg(int width, int height) {
  const auto segment = [](int marker, const std::string& data) {
    return std::string{'\xFF', static_cast<char>(marker)} + BigEndianBytes(static_cast<std::uint32_t>(data.size() + 2), 2) +
           data;
  };
  std::string components;
  for (char id : {'\x01', '\x02', '\x03'}) components += std::string{id, '\x11', '\x00'};
  const std::string frame = std::string("\x08", 1) + BigEndianBytes(static_cast<std::uint32_t>(height), 2) +
                            BigEndianBytes(static_cast<std::uint32_t>(width), 2) + std::string("\x03", 1) + components;
  std::string oneCode(17, '\0');  // one code of length 1, for the symbol 0
  oneCode[0] = 1;
  const std::string tables = std::string(1, '\x00') + oneCode + std::string(1, '\x10') + oneCode;
  const std::string scan = std::string("\x03\x01\x00\x02\x00\x03\x00\x00\x3F\x00", 10);
  const long long blocks = static_cast<long long>((width + 7) / 8) * ((height + 7) / 8);
  const long long bits = 6 * blocks;
  std::string data(static_cast<std::size_t>(bits / 8), '\0');
  if (bits % 8 != 0) data += static_cast<char>((1 << (8 - bits % 8)) - 1);  // padded with one bits
  return std::string("\xFF\xD8", 2) + segment(0xDB, std::string(1, '\0') + std::string(64, '\x01')) +
         segment(0xC0, frame) + segment(0xC4, tables) + segment(0xDA, scan) + data + std::string("\xFF\xD9", 2);
}

}  // namespace qv::testing
