// Turning a rendered 24-bit band into the two 1-bit head planes by the job's draw type.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "common/draw_type.h"
#include "common/job_settings.h"

namespace qv::engine {

struct SeparationSettings {
  int drawType = 4;
  std::array<bool, 3> slotEnabled{};     // Head 1, Head 2, Head 1+2
  std::array<COLORREF, 3> slotColour{};  // 0x00BBGGRR
  std::int64_t tolerance = 16;
  std::int64_t brightness = 0;
  std::int64_t contrast = 0;
  int halftone = 0;  // 0 coarse, 1 fine

  static SeparationSettings FromJob(const JobSettings& settings);
};

// The other-colours pass gives a dot to every pixel with a channel at most this light.
inline constexpr int kLightestOtherColour = 240;

// A band of the surface: top-down rows of blue, green, red bytes.
struct BandPixels {
  std::uint8_t* bits = nullptr;
  std::ptrdiff_t stride = 0;
  int width = 0;
  int height = 0;
};

// The two head planes the band is separated into. In portrait band pixel (x, y) is plane row
// firstRow + y, column x; rotated, it is plane row firstRow + x, column height − 1 − y.
struct HeadPlanes {
  std::uint8_t* plane[2] = {nullptr, nullptr};
  std::size_t rows = 0;
  std::size_t bytesPerRow = 0;
  std::size_t columns = 0;
  std::size_t firstRow = 0;
  bool rotated = false;
};

// Separates the band (pixels given to a head colour become white in the band; brightness and
// contrast corrections stay in it) and ORs the dots into the planes.
void SeparateBand(BandPixels band, const SeparationSettings& settings, HeadPlanes& planes);

// What the separation makes of single pixels, for judging a page without separating it (qv620
// print warns when a draw type leaves many pixels without a dot). Built from the passes the
// separation builds, with the settings' colours, tolerance and corrections, for every draw type
// at once: the settings' own draw type does not matter. Cheap to copy.
class PixelClasses {
 public:
  // Pixels of one class get a dot under the same draw types.
  static constexpr unsigned kCount = 32;
  using Counts = std::array<std::size_t, kCount>;

  explicit PixelClasses(const SeparationSettings& settings);

  // The class of a pixel: blue, green, red.
  unsigned ClassOf(const std::uint8_t* pixel) const;
  // Adds count pixels, step bytes apart from first on, to the counts of their classes; leaves
  // out those lighter than kLightestOtherColour in every channel (nearly white).
  void CountClasses(const std::uint8_t* first, std::ptrdiff_t step, int count, Counts& counts) const;
  // Whether the draw type gives pixels of the class a dot; false for a code outside the table.
  bool Prints(int drawType, unsigned pixelClass) const;

 private:
  struct Passes;
  std::shared_ptr<const Passes> passes_;
  std::array<std::uint32_t, kDrawTypeCount> printing_{};  // per draw type, bit c: class c gets a dot
};

// Large portrait bands are separated in slices of rows on up to four threads (never more than
// the processors the process may use), with the same result. Test hook: at most this many.
void LimitSeparationSlices(int slices);

// Test hook: whether the wide sweep (32 pixels at a time) may be used where the processor
// offers it (the one-pixel sweep gives the same result and is the reference for it).
void AllowVectorSeparation(bool allowed);

// The dither matrix of a halftone pattern (0 coarse, 1 fine), rows top to bottom.
const std::array<std::array<std::uint8_t, 8>, 8>& DitherMatrix(int halftone);
// Luminance of a pixel, 0 … 255, as the greyscale pass weighs its channels.
constexpr int LuminanceOf(int blue, int green, int red) { return (2 * blue + 9 * green + 5 * red) >> 4; }
// Tone curve and halftone level of a luminance.
int ToneOf(int luminance);
int LevelOf(int luminance);
// The brightness and contrast corrections of one channel value (applied to pixels that are
// neither pure black nor pure white).
int Brightened(int value, std::int64_t brightness);
int Contrasted(int value, std::int64_t contrast);

}  // namespace qv::engine
