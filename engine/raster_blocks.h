// Cutting a head plane into position-exact raster blocks and sending them as "SG" commands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/byte_sink.h"

namespace qv::engine {

inline constexpr std::size_t kBlankRowsEndingBlock = 24;
inline constexpr std::size_t kMaxBlockRows = 236;
inline constexpr std::size_t kUnlimitedBlockPlaneRows = 3550;  // variable data: taller planes

// A block: rows startRow … startRow + height − 1, bytes leftSkip … bytesPerRow − rightSkip − 1.
struct RasterBlock {
  std::size_t startRow = 0;
  std::size_t height = 0;
  std::size_t leftSkip = 0;
  std::size_t rightSkip = 0;
  bool operator==(const RasterBlock&) const = default;
};

bool RowIsBlank(const std::uint8_t* row, std::size_t size);

// The next block whose first marked row is at or after row `from`, trimmed; nullopt when no
// marked row remains. unlimited lifts the 236-row and 24-blank-row limits.
std::optional<RasterBlock> FindBlock(const std::uint8_t* plane, std::size_t rows, std::size_t bytesPerRow,
                                     std::size_t from, bool unlimited);

// Codes the block's rows with the row code and row repetition into out (room for twice the
// block's trimmed bytes); returns the code's length.
std::size_t EncodeBlock(const std::uint8_t* plane, std::size_t bytesPerRow, const RasterBlock& block,
                        std::uint8_t* out);

struct HeadPlaneOutput {
  int head = 0;  // head number in the stream
  const std::uint8_t* plane = nullptr;
  std::size_t rows = 0;
  std::size_t bytesPerRow = 0;
  std::size_t firstRow = 0;  // where the search starts (the band's first plane row)
  char letter = 'A';         // 'A' plane data, 'B' difference to the previous page
  bool unlimited = false;
  std::int64_t xOffsetTenths = 0;  // added to every block's X: the left margin's share
};

// Sends every block of the plane. work (workSize bytes) receives the block data; twice the
// plane's size is always enough. False when the sink fails.
bool EmitHeadPlaneBlocks(ByteSink& sink, const HeadPlaneOutput& output, std::uint8_t* work,
                         std::size_t workSize);

}  // namespace qv::engine
