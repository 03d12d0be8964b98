// PNG writing for decoded head planes and head pictures, through libpng.
#include "stream/stream_png.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <filesystem>
#include <fstream>
#include <new>

namespace qv::stream {
namespace {

// The pictures are mostly white runs: deflate at zlib's default level on unfiltered rows packs
// them well and fast (a row filter only costs time on 1- and 2-bit pixels).
constexpr int kCompressionLevel = 6;

// What one PNG holds: height rows of stride bytes from rows, already in the PNG's pixel layout.
struct PngPicture {
  int width = 0;
  int height = 0;
  int bitDepth = 1;
  int colourType = PNG_COLOR_TYPE_GRAY;
  std::vector<png_color> palette;
  bool invertMono = false;  // rows hold a set bit for black
  const std::uint8_t* rows = nullptr;
  std::size_t stride = 0;
};

void AppendBytes(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  bool full = false;
  try {
    out->insert(out->end(), data, data + size);
  } catch (const std::bad_alloc&) {
    full = true;
  }
  if (full) png_error(png, "out of memory");
}

void NoFlush(png_structp) {}

// Empty when libpng fails. libpng reports errors by longjmp: nothing with a destructor is
// made after the setjmp.
std::vector<std::uint8_t> Encode(const PngPicture& picture) {
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return out;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return out;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, AppendBytes, NoFlush);
  png_set_compression_level(png, kCompressionLevel);
  png_set_compression_strategy(png, Z_DEFAULT_STRATEGY);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height),
               picture.bitDepth, picture.colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
               PNG_FILTER_TYPE_BASE);
  if (!picture.palette.empty()) {
    png_set_PLTE(png, info, picture.palette.data(), static_cast<int>(picture.palette.size()));
  }
  png_write_info(png, info);
  if (picture.invertMono) png_set_invert_mono(png);
  for (int y = 0; y < picture.height; ++y) png_write_row(png, picture.rows + static_cast<std::size_t>(y) * picture.stride);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// PNG has no empty pictures: a plane or picture without dots across or along is one white pixel,
// a zero byte in both layouts.
constexpr std::uint8_t kOneWhitePixel[1] = {0};

void SetRows(PngPicture& png, int width, int height, const std::uint8_t* rows, std::size_t stride) {
  if (width == 0 || height == 0) {
    png.width = png.height = 1;
    png.rows = kOneWhitePixel;
  } else {
    png.width = width;
    png.height = height;
    png.rows = rows;
    png.stride = stride;
  }
}

}  // namespace

std::vector<std::uint8_t> HeadPng(const HeadPlane& plane) {
  PngPicture png;
  png.invertMono = true;  // PNG greyscale 1-bit: 0 is black, so a dot is a cleared bit
  SetRows(png, plane.width, plane.height, plane.bits.data(), plane.stride);
  return Encode(png);
}

std::vector<std::uint8_t> PicturePng(const HeadPicture& picture) {
  PngPicture png;
  png.bitDepth = 2;
  png.colourType = PNG_COLOR_TYPE_PALETTE;
  // PNG palettes are red, green, blue; the picture's colours are 0x00BBGGRR.
  for (std::uint32_t colour : picture.palette) {
    png.palette.push_back({static_cast<png_byte>(colour), static_cast<png_byte>(colour >> 8),
                           static_cast<png_byte>(colour >> 16)});
  }
  SetRows(png, picture.width, picture.height, picture.pixels.data(), picture.stride);
  return Encode(png);
}

std::vector<std::uint8_t> CompositePng(const std::array<HeadPlane, 2>& heads, const HeadColours& colours) {
  return PicturePng(PictureOfHeads(heads, {true, true}, colours));
}

bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (file) return true;
  // A picture cut short is no picture: it goes, unless the path is a device rather than a file.
  std::error_code error;
  if (std::filesystem::is_regular_file(path, error)) std::filesystem::remove(path, error);
  return false;
}

}  // namespace qv::stream
