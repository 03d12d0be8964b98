// The raster input's pages: what the printer can print, which paper a page is on, its rows.
#include "cups/raster_pages.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace qv::cups {
namespace {

constexpr unsigned kDpi = 600;
// The largest paper, 120 × 300 mm, in dots at 600 dpi (either way round), with a dot to spare
// for rounding by the rasteriser.
constexpr unsigned kLongestSide = 7088;
constexpr unsigned kShortestSideLimit = 2836;

// An enumerated header field as the stream gave it: any 32-bit value may arrive, and reading one
// outside the enumeration's values through its own type is undefined.
template <typename Enumeration>
std::uint32_t RawValue(const Enumeration& field) {
  static_assert(sizeof(Enumeration) == sizeof(std::uint32_t));
  std::uint32_t value;
  std::memcpy(&value, &field, sizeof value);
  return value;
}

}  // namespace

std::optional<std::string> RefusedHeader(const cups_page_header2_t& header) {
  if (header.HWResolution[0] != kDpi || header.HWResolution[1] != kDpi) {
    return "the page is at " + std::to_string(header.HWResolution[0]) + "x" + std::to_string(header.HWResolution[1]) +
           " dpi; the printer prints at 600x600";
  }
  const std::uint32_t colourSpace = RawValue(header.cupsColorSpace);
  if ((colourSpace != CUPS_CSPACE_RGB && colourSpace != CUPS_CSPACE_SRGB) || header.cupsBitsPerColor != 8 ||
      header.cupsBitsPerPixel != 24 || RawValue(header.cupsColorOrder) != CUPS_ORDER_CHUNKED) {
    return "the page is not 8-bit RGB (colour space " + std::to_string(colourSpace) + ", " +
           std::to_string(header.cupsBitsPerPixel) + " bits per pixel)";
  }
  if (header.cupsWidth == 0 || header.cupsHeight == 0) return "the page has no pixels";
  if (header.cupsWidth > kLongestSide || header.cupsHeight > kLongestSide ||
      std::min(header.cupsWidth, header.cupsHeight) > kShortestSideLimit) {
    return "the page (" + std::to_string(header.cupsWidth) + " x " + std::to_string(header.cupsHeight) +
           " dots) is larger than any paper";
  }
  if (header.cupsBytesPerLine != header.cupsWidth * 3) return "the page's line length does not match its width";
  return std::nullopt;
}

std::optional<int> PaperNumberOf(const cups_page_header2_t& header, const std::vector<PaperRecord>& papers) {
  const std::string name(header.cupsPageSizeName, strnlen(header.cupsPageSizeName, sizeof header.cupsPageSizeName));
  for (std::size_t i = 0; i < papers.size(); ++i) {
    if (name == std::to_string(kFirstPaperNumber + i)) return kFirstPaperNumber + static_cast<int>(i);
  }
  for (std::size_t i = 0; i < papers.size(); ++i) {
    const double width = papers[i].width * 72.0 / 25400.0;
    const double length = papers[i].length * 72.0 / 25400.0;
    if (std::abs(width - header.PageSize[0]) <= 1.0 && std::abs(length - header.PageSize[1]) <= 1.0) {
      return kFirstPaperNumber + static_cast<int>(i);
    }
  }
  return std::nullopt;
}

bool ReadPageRows(cups_raster_t* raster, const cups_page_header2_t& header,
                  const std::function<unsigned char*(unsigned row)>& rowTarget) {
  for (unsigned y = 0; y < header.cupsHeight; ++y) {
    unsigned char* row = rowTarget(y);
    if (row == nullptr) return false;
    if (cupsRasterReadPixels(raster, row, header.cupsBytesPerLine) != header.cupsBytesPerLine) return false;
  }
  return true;
}

}  // namespace qv::cups
