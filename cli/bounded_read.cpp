// Bounded whole-input reads.
#include "cli/bounded_read.h"

#include <istream>

namespace qv::cli {

// Appends blocks of up to 64 KiB, checking the bound before each; gcount also lets the short last
// block in.
bool ReadBounded(std::istream& input, std::size_t limit, std::vector<std::uint8_t>& bytes) {
  char buffer[65536];
  while (input.read(buffer, sizeof buffer) || input.gcount() > 0) {
    if (bytes.size() + static_cast<std::size_t>(input.gcount()) > limit) return false;
    bytes.insert(bytes.end(), buffer, buffer + input.gcount());
  }
  return true;
}

}  // namespace qv::cli
