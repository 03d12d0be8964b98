// Raster blocks: search for marked rows, position-exact start and end rows, trimming, coding.
#include "engine/raster_blocks.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/command_text.h"
#include "engine/position.h"
#include "engine/row_code.h"

namespace qv::engine {
namespace {

// Cuts the plane of one head into blocks and sends each as an SG command. EmitHeadPlaneBlocks
// repeats the cycle of FindBlock, EncodeBlock and sending, each search starting on the row after
// the previous block, until no marked row is left. Block starts and left edges are moved to
// position-exact dots, because the header states them in tenths of a millimetre and not every dot
// survives that conversion. Blank stretches are skipped eight bytes at a time.
std::uint64_t LoadWord(const std::uint8_t* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

std::size_t LeadingBlankBytes(const std::uint8_t* row, std::size_t size) {
  std::size_t i = 0;
  while (i + 8 <= size && LoadWord(row + i) == 0) i += 8;
  while (i < size && row[i] == 0) ++i;
  return i;
}

std::size_t TrailingBlankBytes(const std::uint8_t* row, std::size_t size) {
  std::size_t i = size;
  while (i >= 8 && LoadWord(row + i - 8) == 0) i -= 8;
  while (i > 0 && row[i - 1] == 0) --i;
  return size - i;
}

}  // namespace

bool RowIsBlank(const std::uint8_t* row, std::size_t size) {
  std::size_t i = 0;
  std::uint64_t any = 0;
  for (; i + 32 <= size; i += 32) {
    any |= LoadWord(row + i) | LoadWord(row + i + 8) | LoadWord(row + i + 16) | LoadWord(row + i + 24);
    if (any) return false;
  }
  for (; i + 8 <= size; i += 8) any |= LoadWord(row + i);
  for (; i < size; ++i) any |= row[i];
  return any == 0;
}

std::optional<RasterBlock> FindBlock(const std::uint8_t* plane, std::size_t rows, std::size_t bytesPerRow,
                                     std::size_t from, bool unlimited) {
  if (bytesPerRow == 0) return std::nullopt;
  auto blank = [&](std::size_t row) { return RowIsBlank(plane + row * bytesPerRow, bytesPerRow); };
  std::size_t first = from;
  while (first < rows && blank(first)) ++first;
  if (first >= rows) return std::nullopt;

  RasterBlock block;
  // Dots 3 and 4 do not convert back to themselves but dot 2 does, so a first mark in row 4 starts
  // the block at row 2.
  block.startRow = first;
  while (block.startRow > 0 && !IsPositionExact(static_cast<std::int64_t>(block.startRow))) --block.startRow;

  std::size_t height = 0;
  std::size_t blankRun = 0;
  bool endedByBlankRows = false;
  for (std::size_t row = block.startRow; row < rows; ++row) {
    ++height;
    // Counting begins after the first marked row, so blank rows taken in above it cannot end the
    // block.
    if (row > first) blankRun = blank(row) ? blankRun + 1 : 0;
    if (unlimited) continue;
    if (blankRun == kBlankRowsEndingBlock) {
      // The blank rows are dropped from the block, and the next search skips them. This end needs
      // no exact row, because the gap keeps the next start clear of it.
      height -= kBlankRowsEndingBlock;
      endedByBlankRows = true;
      break;
    }
    // 236 dots are 100 tenths of a millimetre, so a block of full height that starts on an exact
    // row also ends on one.
    if (height == kMaxBlockRows) break;
  }
  if (!endedByBlankRows) {
    while (height > 0 && blank(block.startRow + height - 1)) --height;
    // Growing to an exact row lets the next block start right there; otherwise its start would
    // move back into rows already sent.
    while (block.startRow + height < rows && !IsPositionExact(static_cast<std::int64_t>(block.startRow + height)))
      ++height;
  }
  block.height = height;

  // The full row width means that no marked row has been seen; from there the skips can only
  // shrink, so no mark is cut off.
  std::size_t left = bytesPerRow, right = bytesPerRow;
  for (std::size_t row = block.startRow; row < block.startRow + height; ++row) {
    const std::uint8_t* data = plane + row * bytesPerRow;
    if (left == 0 && right == 0) break;
    const std::size_t leading = LeadingBlankBytes(data, bytesPerRow);
    if (leading == bytesPerRow) continue;  // a blank row narrows nothing
    left = std::min(left, leading);
    right = std::min(right, TrailingBlankBytes(data, bytesPerRow));
  }
  while (left > 0 && !IsPositionExact(static_cast<std::int64_t>(left * 8))) --left;
  // Only the left skip had to be exact, since it sets X. Two blank bytes end at dot 16, which is
  // not exact, nor is dot 8, so the skip falls to 0; three bytes, dot 24, stay.
  block.leftSkip = left;
  block.rightSkip = right;
  return block;
}

std::size_t EncodeBlock(const std::uint8_t* plane, std::size_t bytesPerRow, const RasterBlock& block,
                        std::uint8_t* out) {
  const std::size_t width = bytesPerRow - block.leftSkip - block.rightSkip;
  std::uint8_t* write = out;
  const std::uint8_t* base = nullptr;   // the last row written in full
  std::uint8_t* repeatCount = nullptr;  // its repeat marker's count, once written
  for (std::size_t i = 0; i < block.height; ++i) {
    const std::uint8_t* row = plane + (block.startRow + i) * bytesPerRow + block.leftSkip;
    // The count is a single byte, so after 255 repeats an equal row is written in full and becomes
    // the new base. 300 equal rows become one row with 255 repeats and another with 43.
    const bool full = repeatCount && *repeatCount == 255;
    if (base && !full && std::memcmp(row, base, width) == 0) {
      if (!repeatCount) {
        *write++ = 0x7F;
        repeatCount = write;
        *write++ = 1;
      } else {
        ++*repeatCount;
      }
      continue;
    }
    write += EncodeRow(row, width, write);
    base = row;
    repeatCount = nullptr;
  }
  return static_cast<std::size_t>(write - out);
}

bool EmitHeadPlaneBlocks(ByteSink& sink, const HeadPlaneOutput& output, std::uint8_t* work,
                         std::size_t workSize) {
  std::vector<std::uint8_t> spare;
  std::size_t next = output.firstRow;
  while (next < output.rows) {
    const auto block = FindBlock(output.plane, output.rows, output.bytesPerRow, next, output.unlimited);
    if (!block) break;
    const std::size_t widthBytes = output.bytesPerRow - block->leftSkip - block->rightSkip;
    // Worst case for EncodeBlock: a row of one byte codes to two bytes, and a repeat marker with
    // its count also takes two.
    const std::size_t needed = 2 * widthBytes * block->height;
    std::uint8_t* data = work;
    if (!work || needed > workSize) {
      spare.resize(needed);
      data = spare.data();
    }
    // Coded before anything is sent, because the header carries the length of the code.
    const std::size_t size = EncodeBlock(output.plane, output.bytesPerRow, *block, data);

    CommandText header;
    header.text("\x1bSG").digit(output.head).text(";");
    header.digits4(DotsToTenths(static_cast<std::int64_t>(block->leftSkip * 8)) + output.xOffsetTenths).text(",");
    header.digits4(DotsToTenths(static_cast<std::int64_t>(block->startRow))).text(",");
    header.digits4(static_cast<std::int64_t>(widthBytes * 8)).text(",");
    header.digits4(static_cast<std::int64_t>(block->height)).text(",");
    // The length is four binary bytes, highest first: 300 goes out as 00 00 01 2C.
    const std::uint8_t dataHeader[7] = {static_cast<std::uint8_t>(output.letter), ',',
                                        static_cast<std::uint8_t>(size >> 24), static_cast<std::uint8_t>(size >> 16),
                                        static_cast<std::uint8_t>(size >> 8), static_cast<std::uint8_t>(size), ','};
    if (!sink.append(header.view()) || !sink.append(dataHeader, sizeof dataHeader) || !sink.append(data, size) ||
        !sink.append(kCommandEnd))
      return false;
    // A block contains the marked row that was found at or after next, so the search moves forward
    // and the loop ends.
    next = block->startRow + block->height;
  }
  return true;
}

}  // namespace qv::engine
