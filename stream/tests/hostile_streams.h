// Hostile command streams shared by the decoder tests and its benchmark.
#pragma once

#include <cstdint>
#include <string>

namespace qv::stream::testing {

// ESC text LF NUL.
inline std::string Cmd(const std::string& text) { return std::string("\x1b") + text + std::string("\n\0", 2); }
inline const std::string kIssue = Cmd("XS;I,0001,0000C2500");

// A raster block with its header, 32-bit big-endian count, data and LF NUL.
inline std::string Block(const std::string& header, char letter, const std::string& data) {
  std::string out = std::string("\x1b") + header + letter + ',';
  const auto n = static_cast<std::uint32_t>(data.size());
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(n >> shift);
  return out + ',' + data + std::string("\n\0", 2);
}

// A Head 1 block of 9992 × 9999 set dots at x tenths: one row of 1249 0xFF bytes (nine runs
// of 128 and one of 97), then repeat markers for the other 9998 rows (39 × 255 + 53).
inline std::string HugeBlock(char letter, const std::string& x) {
  std::string data;
  for (int i = 0; i < 9; ++i) data += "\x81\xFF";
  data += "\xA0\xFF";
  for (int i = 0; i < 39; ++i) data += "\x7F\xFF";
  data += "\x7F";
  data += static_cast<char>(53);
  return Block("SG0;" + x + ",0000,9992,9999,", letter, data);
}

// 500 issues of the largest label: one 8-dot block, 250 issues, a clear, 250 issues.
inline std::string ManyIssuesStream() {
  std::string stream = Cmd("RO;014,0000,0000") + Block("SG0;0000,0000,0008,0001,", 'A', std::string("\x00\xFF", 2));
  for (int i = 0; i < 250; ++i) stream += kIssue;
  stream += Cmd("C");
  for (int i = 0; i < 250; ++i) stream += kIssue;
  return stream;
}

// Huge blocks alternately or-ed and xor-ed onto the largest label, each issued: 50 of them
// make a stream of under 8 KB.
inline std::string HugeRepeatBlocksStream(int blocks = 50) {
  std::string stream = Cmd("RO;014,0000,0000");
  for (int i = 0; i < blocks; ++i) stream += HugeBlock(i % 2 ? 'B' : 'A', "0000") + kIssue;
  return stream;
}

}  // namespace qv::stream::testing
