// The filter's raster input: page headers checked against what the printer prints, pages
// matched to the printer's papers, and page rows read one by one.
#pragma once

#include <cups/raster.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/paper_record.h"

namespace qv::cups {

// Why a page cannot be printed (not 600 dpi, not 8-bit chunked RGB, no pixels, larger than any
// paper, a line length that does not match its width), or nothing when it can.
std::optional<std::string> RefusedHeader(const cups_page_header2_t& header);

// The paper number of a page: its PageSize name when that is one of the papers' numbers, else
// the first paper whose size matches to within a point.
std::optional<int> PaperNumberOf(const cups_page_header2_t& header, const std::vector<PaperRecord>& papers);

// Reads the rows of a page that RefusedHeader accepted, each into the cupsBytesPerLine bytes
// rowTarget(y) gives; false when the stream ends early or rowTarget gives null (stop reading).
bool ReadPageRows(cups_raster_t* raster, const cups_page_header2_t& header,
                  const std::function<unsigned char*(unsigned row)>& rowTarget);

}  // namespace qv::cups
