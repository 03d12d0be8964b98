// Fuzz target: a CUPS raster stream as the filter reads it, page by page: each header checked,
// an accepted page matched to the built-in papers and its rows read.
#include <cups/raster.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/paper_record.h"
#include "cups/raster_pages.h"

namespace {

struct Input {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
};

ssize_t ReadInput(void* context, unsigned char* buffer, size_t bytes) {
  auto& input = *static_cast<Input*>(context);
  const std::size_t given = std::min(bytes, input.size - input.at);
  std::memcpy(buffer, input.data + input.at, given);
  input.at += given;
  return static_cast<ssize_t>(given);
}

const std::vector<qv::PaperRecord>& Papers() {
  static const std::vector<qv::PaperRecord> papers = [] {
    std::vector<qv::PaperRecord> all;
    for (int i = 0; i < qv::kBuiltInPaperCount; ++i) all.push_back(qv::BuiltInPaper(i));
    return all;
  }();
  return papers;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qv::cups;
  constexpr int kMostPages = 4;
  Input input{data, size};
  cups_raster_t* raster = cupsRasterOpenIO(ReadInput, &input, CUPS_RASTER_READ);
  if (raster == nullptr) return 0;
  cups_page_header2_t header;
  std::vector<unsigned char> row;
  for (int page = 0; page < kMostPages && cupsRasterReadHeader2(raster, &header); ++page) {
    if (RefusedHeader(header)) break;
    if (const auto number = PaperNumberOf(header, Papers())) {
      if (*number < qv::kFirstPaperNumber || *number >= qv::kFirstPaperNumber + qv::kBuiltInPaperCount) std::abort();
    }
    // An accepted header's line fits the row it is read into, whatever the stream says next.
    row.assign(header.cupsBytesPerLine + 1, 0xA5);
    const bool whole = ReadPageRows(raster, header, [&row](unsigned) { return row.data(); });
    if (row.back() != 0xA5) std::abort();
    if (!whole) break;
  }
  cupsRasterClose(raster);
  return 0;
}
