// The filter's raster pages without a print job: which headers are refused and why, which paper
// a page is on, and rows read from a stream in memory.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "common/paper_record.h"
#include "cups/raster_pages.h"

namespace qv::cups {
namespace {

// A page of 8-bit chunked RGB at 600 dpi, on the first built-in paper by name.
cups_page_header2_t Page(unsigned width = 8, unsigned height = 4) {
  cups_page_header2_t header{};
  header.HWResolution[0] = header.HWResolution[1] = 600;
  header.cupsWidth = width;
  header.cupsHeight = height;
  header.cupsBitsPerColor = 8;
  header.cupsBitsPerPixel = 24;
  header.cupsBytesPerLine = width * 3;
  header.cupsColorSpace = CUPS_CSPACE_RGB;
  header.cupsColorOrder = CUPS_ORDER_CHUNKED;
  header.cupsNumColors = 3;
  std::strcpy(header.cupsPageSizeName, "257");
  return header;
}

// An enumerated field set to a value the stream may hold but the enumeration does not.
template <typename Enumeration>
void SetRaw(Enumeration& field, std::uint32_t value) {
  std::memcpy(&field, &value, sizeof value);
}

std::vector<PaperRecord> BuiltIns() {
  std::vector<PaperRecord> papers;
  for (int i = 0; i < kBuiltInPaperCount; ++i) papers.push_back(BuiltInPaper(i));
  return papers;
}

TEST(RasterPages, HeadersThePrinterCannotPrintAreRefusedWithTheReason) {
  struct Case {
    const char* what;
    void (*change)(cups_page_header2_t&);
    const char* reason;  // null: accepted
  };
  const Case cases[] = {
      {"as made", [](cups_page_header2_t&) {}, nullptr},
      {"sRGB", [](cups_page_header2_t& h) { h.cupsColorSpace = CUPS_CSPACE_SRGB; }, nullptr},
      {"largest card across", [](cups_page_header2_t& h) { h.cupsWidth = 2836, h.cupsHeight = 7088, h.cupsBytesPerLine = 2836 * 3; }, nullptr},
      {"300 dpi down the page", [](cups_page_header2_t& h) { h.HWResolution[1] = 300; },
       "the page is at 600x300 dpi; the printer prints at 600x600"},
      {"grey", [](cups_page_header2_t& h) { h.cupsColorSpace = CUPS_CSPACE_K, h.cupsBitsPerPixel = 8; },
       "the page is not 8-bit RGB (colour space 3, 8 bits per pixel)"},
      {"16 bits a colour", [](cups_page_header2_t& h) { h.cupsBitsPerColor = 16, h.cupsBitsPerPixel = 48; },
       "the page is not 8-bit RGB (colour space 1, 48 bits per pixel)"},
      // Values no enumeration holds, as a damaged or hostile stream gives them.
      {"colour space beyond the enumeration", [](cups_page_header2_t& h) { SetRaw(h.cupsColorSpace, 0xB01B0001u); },
       "the page is not 8-bit RGB (colour space 2954559489, 24 bits per pixel)"},
      {"colour order beyond the enumeration", [](cups_page_header2_t& h) { SetRaw(h.cupsColorOrder, 0x80000000u); },
       "the page is not 8-bit RGB (colour space 1, 24 bits per pixel)"},
      {"banded", [](cups_page_header2_t& h) { h.cupsColorOrder = CUPS_ORDER_BANDED; },
       "the page is not 8-bit RGB (colour space 1, 24 bits per pixel)"},
      {"no rows", [](cups_page_header2_t& h) { h.cupsHeight = 0; }, "the page has no pixels"},
      {"longer than any paper", [](cups_page_header2_t& h) { h.cupsHeight = 7089; },
       "the page (8 x 7089 dots) is larger than any paper"},
      {"wider than any paper both ways", [](cups_page_header2_t& h) { h.cupsWidth = h.cupsHeight = 2837, h.cupsBytesPerLine = 2837 * 3; },
       "the page (2837 x 2837 dots) is larger than any paper"},
      {"a line longer than its pixels", [](cups_page_header2_t& h) { h.cupsBytesPerLine = 0xFFFFFFFFu; },
       "the page's line length does not match its width"},
  };
  for (const Case& c : cases) {
    cups_page_header2_t header = Page();
    c.change(header);
    const auto refused = RefusedHeader(header);
    if (c.reason) {
      EXPECT_EQ(refused.value_or("(accepted)"), c.reason) << c.what;
    } else {
      EXPECT_FALSE(refused) << c.what << ": " << *refused;
    }
  }
}

TEST(RasterPages, APageIsOnThePaperItNamesElseOnThePaperOfItsSize) {
  const std::vector<PaperRecord> papers = BuiltIns();
  cups_page_header2_t header = Page();
  EXPECT_EQ(PaperNumberOf(header, papers), 257);
  std::strcpy(header.cupsPageSizeName, "269");  // the last built-in paper
  EXPECT_EQ(PaperNumberOf(header, papers), 257 + kBuiltInPaperCount - 1);

  // No name of ours: 100 x 148 mm is 283.46 x 419.53 points, found to within a point.
  std::strcpy(header.cupsPageSizeName, "Postcard");
  header.PageSize[0] = 283;
  header.PageSize[1] = 420;
  EXPECT_EQ(PaperNumberOf(header, papers), 260);
  header.PageSize[1] = 421;
  EXPECT_EQ(PaperNumberOf(header, papers), std::nullopt);
  // A number past the table is no paper's, and a name filling the whole field is still read.
  std::strcpy(header.cupsPageSizeName, "270");
  EXPECT_EQ(PaperNumberOf(header, papers), std::nullopt);
  std::memset(header.cupsPageSizeName, '7', sizeof header.cupsPageSizeName);
  EXPECT_EQ(PaperNumberOf(header, papers), std::nullopt);
}

// A raster stream written into memory and read back from it.
struct MemoryStream {
  std::vector<unsigned char> bytes;
  std::size_t at = 0;
  static ssize_t Write(void* context, unsigned char* data, size_t size) {
    auto& stream = *static_cast<MemoryStream*>(context);
    stream.bytes.insert(stream.bytes.end(), data, data + size);
    return static_cast<ssize_t>(size);
  }
  static ssize_t Read(void* context, unsigned char* data, size_t size) {
    auto& stream = *static_cast<MemoryStream*>(context);
    const std::size_t given = std::min(size, stream.bytes.size() - stream.at);
    std::memcpy(data, stream.bytes.data() + stream.at, given);
    stream.at += given;
    return static_cast<ssize_t>(given);
  }
};

// Writes a page of the given rows (row y filled with the byte y + 1), then reads it back.
MemoryStream Written(cups_page_header2_t header, unsigned rowsWritten) {
  MemoryStream stream;
  cups_raster_t* out = cupsRasterOpenIO(MemoryStream::Write, &stream, CUPS_RASTER_WRITE);
  EXPECT_TRUE(cupsRasterWriteHeader2(out, &header));
  for (unsigned y = 0; y < rowsWritten; ++y) {
    std::vector<unsigned char> row(header.cupsBytesPerLine, static_cast<unsigned char>(y + 1));
    cupsRasterWritePixels(out, row.data(), header.cupsBytesPerLine);
  }
  cupsRasterClose(out);
  return stream;
}

TEST(RasterPages, RowsAreReadIntoTheGivenBuffersUntilThePageEndsOrTheReaderStops) {
  const cups_page_header2_t page = Page(8, 4);
  struct Case {
    const char* what;
    unsigned rowsWritten;
    unsigned stopAt;  // the row for which no buffer is given
    bool whole;
    unsigned rowsFilled;
  };
  const Case cases[] = {
      {"a whole page", 4, 99, true, 4},
      {"cut short", 2, 99, false, 2},
      {"stopped by the reader", 4, 1, false, 1},
  };
  for (const Case& c : cases) {
    MemoryStream stream = Written(page, c.rowsWritten);
    cups_raster_t* in = cupsRasterOpenIO(MemoryStream::Read, &stream, CUPS_RASTER_READ);
    cups_page_header2_t header;
    ASSERT_TRUE(cupsRasterReadHeader2(in, &header)) << c.what;
    ASSERT_FALSE(RefusedHeader(header)) << c.what;
    std::vector<std::vector<unsigned char>> rows(4, std::vector<unsigned char>(header.cupsBytesPerLine));
    EXPECT_EQ(ReadPageRows(in, header, [&](unsigned y) { return y == c.stopAt ? nullptr : rows[y].data(); }), c.whole)
        << c.what;
    for (unsigned y = 0; y < c.rowsFilled; ++y) {
      EXPECT_EQ(rows[y], std::vector<unsigned char>(header.cupsBytesPerLine, static_cast<unsigned char>(y + 1)))
          << c.what << ", row " << y;
    }
    cupsRasterClose(in);
  }
}

}  // namespace
}  // namespace qv::cups
