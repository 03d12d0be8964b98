// Printer emulator for the command stream: checks its framing, lists its commands and rebuilds
// the dots each head prints on every issued page. No Qt, so it runs under the sanitizers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace qv::stream {

// One decoded argument of a command: a number, or a text when isText is set.
struct Field {
  std::string name;
  long value = 0;
  std::string text;
  bool isText = false;
};

// One command of the stream, in stream order.
struct Command {
  std::size_t offset = 0;  // of its ESC (or of the first leading zero byte)
  std::string name;        // "zeros", "RO;040", "D", "AX", ..., "SG", "area", "unknown"
  std::string text;        // command text without ESC and LF NUL; raster blocks: header text
  std::vector<Field> fields;
};

// 1-bit picture of one head, one bit per dot, most significant bit first, bit set = dot.
struct HeadPlane {
  int width = 0;
  int height = 0;
  std::size_t stride = 0;  // bytes per row
  std::vector<std::uint8_t> bits;

  void Resize(int newWidth, int newHeight);
  void Clear();
  bool Dot(int x, int y) const {
    return (bits[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x >> 3)] >>
            (7 - (x & 7))) &
           1;
  }
  std::size_t DotCount() const;
};

// What the printer prints when it meets an issue command. Head index 0 is Head 1.
struct Page {
  int number = 0;          // 1, 2, ...
  std::size_t offset = 0;  // of the issue command
  int copies = 0;
  int width = 0;                                    // dots across the label
  int height = 0;                                   // dots along the label
  std::array<bool, 2> headInUse{};                  // heads named by the job setup (or carrying data)
  const std::array<HeadPlane, 2>* heads = nullptr;  // valid during the page callback only
  std::array<std::size_t, 2> dots{};
};

struct Decoded {
  std::vector<Command> commands;
  std::vector<Page> pages;  // summaries; heads is null here
};

struct DecodeError {
  std::size_t offset = 0;
  std::string message;
};

// Called for every issued page with the heads' planes at their printed positions on the label.
using PageCallback = std::function<void(const Page&)>;

// Decodes a whole stream. Returns false and fills error on the first malformed byte.
bool Decode(std::span<const std::uint8_t> bytes, Decoded& decoded, DecodeError& error,
            const PageCallback& onPage = {});

// Tenths of a millimetre to dots as the printer converts raster positions.
int DotsFromTenths(long tenths);

}  // namespace qv::stream
