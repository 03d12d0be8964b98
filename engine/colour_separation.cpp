// Colour separation: every pass of a draw type is done for a pixel before the next pixel, in
// the passes' order, so the band is swept once. White pixels, the bulk of a label, are skipped
// eight at a time when no head colour window takes in white.
#include "engine/colour_separation.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/base/interruptions_blocked.h"
#include "platform/base/processors_allowed.h"

namespace qv::engine {
namespace {

using Matrix = std::array<std::array<std::uint8_t, 8>, 8>;

constexpr Matrix kCoarse = {{{5, 23, 46, 63, 53, 29, 9, 7},
                             {21, 44, 36, 34, 32, 42, 31, 15},
                             {49, 40, 24, 12, 18, 38, 51, 56},
                             {58, 25, 10, 0, 2, 16, 54, 60},
                             {52, 28, 8, 6, 4, 22, 47, 62},
                             {37, 43, 30, 14, 20, 45, 33, 35},
                             {19, 41, 50, 57, 48, 39, 26, 13},
                             {3, 17, 55, 61, 59, 27, 11, 1}}};
constexpr Matrix kFine = {{{48, 39, 23, 59, 61, 37, 21, 50},
                           {16, 0, 7, 40, 18, 2, 5, 42},
                           {32, 8, 15, 24, 46, 10, 13, 26},
                           {63, 31, 44, 55, 53, 29, 34, 57},
                           {60, 36, 20, 51, 49, 38, 22, 58},
                           {19, 3, 4, 43, 17, 1, 6, 41},
                           {47, 11, 12, 27, 33, 9, 14, 25},
                           {52, 28, 35, 56, 62, 30, 45, 54}}};

enum class Tail { None,
                  Grey,
                  OtherColours };

struct Window {
  std::uint8_t low[3];   // blue, green, red
  std::uint8_t span[3];  // high − low
};

struct Pipeline {
  int slotCount = 0;
  Window window[3];
  // Per channel and value, the slots (bit i: the i-th pass) whose window takes the value in:
  // a pixel matches the slots in all three of its channels' entries.
  std::uint8_t inWindow[3][256];
  unsigned mask[3];        // planes a slot marks: bit 0 plane 0, bit 1 plane 1
  unsigned whiteAfter[3];  // planes marked by later slots whose window takes in white
  unsigned whiteMask = 0;  // planes a white pixel marks
  Tail tail = Tail::None;
  int tailPlane = 0;
  bool adjust = false;           // brightness or contrast applies
  int brightness = 0;            // −255 … 255, added to every channel
  bool contrastApplies = false;  // the contrast table is not the identity
  std::uint8_t bright[256];
  std::uint8_t contrast[256];
  // The contrast table as arithmetic on 16-bit lanes, where that gives every entry exactly:
  // 128 + the distance from 128, shifted left by contrastShift, times contrastMultiplier / 65536.
  bool contrastArithmetic = false;
  int contrastShift = 0;
  std::uint16_t contrastMultiplier = 0;
  std::uint8_t level[256];
  const Matrix* matrix = &kCoarse;
  // Per cell of the matrix, the least luminance that prints no dot there: the level falls as
  // the luminance rises, so "level > threshold" is "luminance < bound".
  std::uint8_t bound[8][8];
};

long double ContrastFactor(std::int64_t contrast) {
  const long double hundredth = 0.01f;  // the single-precision hundredth, widened exactly
  return contrast < 0 ? (contrast + 100) * hundredth * 0.75L + 0.25L : contrast * hundredth * 4 + 1;
}

// The contrast table by multiplier and shift, as the wide sweep computes it.
int ContrastByMultiplier(int value, int shift, unsigned multiplier) {
  const int distance = value - 128;
  const auto scaled = static_cast<unsigned>(std::abs(distance)) << shift;
  const int product = static_cast<int>((scaled * multiplier) >> 16);
  return std::clamp(128 + (distance < 0 ? -product : product), 0, 255);
}

// Finds the multiplier and shift that reproduce the contrast table entry for entry, if any:
// the most precise shift the factor allows, the multiplier rounded either way.
void FitContrastArithmetic(std::int64_t contrast, Pipeline& pipe) {
  const long double factor = ContrastFactor(contrast);
  if (!(factor > 0) || factor >= 256) return;
  int shift = 0;
  while (factor * std::ldexp(1.0L, 16 - shift) >= 65535) ++shift;
  if (shift > 8) return;  // the distance (at most 128) shifted must stay within 16 bits
  const long double scaled = factor * std::ldexp(1.0L, 16 - shift);
  for (const long double candidate : {std::ceil(scaled), std::floor(scaled)}) {
    const auto multiplier = static_cast<unsigned>(candidate);
    bool exact = multiplier <= 0xFFFF;
    for (int v = 0; v < 256 && exact; ++v) exact = ContrastByMultiplier(v, shift, multiplier) == pipe.contrast[v];
    if (exact) {
      pipe.contrastArithmetic = true;
      pipe.contrastShift = shift;
      pipe.contrastMultiplier = static_cast<std::uint16_t>(multiplier);
      return;
    }
  }
}

bool IsBlackOrWhite(const std::uint8_t* p) {
  return (p[0] == 0 && p[1] == 0 && p[2] == 0) || (p[0] == 255 && p[1] == 255 && p[2] == 255);
}

// The passes of a draw type, in order: the colour both heads print, each head's own colour
// (Head 1 before Head 2), then the greyscale or the remaining colours for the head that takes them.
bool BuildPipeline(const SeparationSettings& s, Pipeline& pipe) {
  const DrawType* drawType = FindDrawType(s.drawType);
  if (!drawType) return false;
  int slots[kColourSlotCount];
  int count = 0;
  if (drawType->usesBothHeads()) slots[count++] = kBothHeadsSlot;
  if (drawType->head1 == HeadPrint::Colour) slots[count++] = kHead1Slot;
  if (drawType->head2 == HeadPrint::Colour) slots[count++] = kHead2Slot;
  const HeadPrint rest[2] = {drawType->head1, drawType->head2};
  for (int plane = 0; plane < 2; ++plane) {
    if (rest[plane] == HeadPrint::Greyscale) pipe.tail = Tail::Grey, pipe.tailPlane = plane;
    if (rest[plane] == HeadPrint::OtherColours) pipe.tail = Tail::OtherColours, pipe.tailPlane = plane;
  }
  bool whiteIn[3] = {};
  for (int i = 0; i < count; ++i) {
    const int slot = slots[i];
    if (!s.slotEnabled[static_cast<std::size_t>(slot)]) continue;
    const COLORREF c = s.slotColour[static_cast<std::size_t>(slot)];
    const int channel[3] = {static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                            static_cast<int>(c & 0xFF)};
    const int n = pipe.slotCount++;
    bool emptyWindow = false;
    bool white = true;
    for (int k = 0; k < 3; ++k) {
      const std::int64_t low = std::max<std::int64_t>(0, channel[k] - s.tolerance);
      const std::int64_t high = std::min<std::int64_t>(255, channel[k] + s.tolerance);
      if (low > high) emptyWindow = true;
      pipe.window[n].low[k] = static_cast<std::uint8_t>(std::clamp<std::int64_t>(low, 0, 255));
      pipe.window[n].span[k] = static_cast<std::uint8_t>(std::clamp<std::int64_t>(high - low, 0, 255));
      white = white && high == 255 && low <= 255;
    }
    if (emptyWindow) {  // a negative tolerance matches nothing
      --pipe.slotCount;
      continue;
    }
    pipe.mask[n] = slot == kBothHeadsSlot ? 3u : (1u << slot);
    whiteIn[n] = white;
  }
  std::memset(pipe.inWindow, 0, sizeof pipe.inWindow);
  for (int i = 0; i < pipe.slotCount; ++i)
    for (int k = 0; k < 3; ++k)
      for (int v = 0; v < 256; ++v)
        if (static_cast<std::uint8_t>(v - pipe.window[i].low[k]) <= pipe.window[i].span[k])
          pipe.inWindow[k][v] |= static_cast<std::uint8_t>(1u << i);
  for (int i = pipe.slotCount - 1; i >= 0; --i) {
    pipe.whiteAfter[i] = 0;
    for (int j = i + 1; j < pipe.slotCount; ++j)
      if (whiteIn[j]) pipe.whiteAfter[i] |= pipe.mask[j];
    if (whiteIn[i]) pipe.whiteMask |= pipe.mask[i];
  }
  if (pipe.tail == Tail::Grey) {
    pipe.adjust = s.brightness != 0 || s.contrast != 0;
    pipe.brightness = static_cast<int>(std::clamp<std::int64_t>(s.brightness, -255, 255));
    pipe.contrastApplies = s.contrast != 0;
    for (int v = 0; v < 256; ++v) {
      pipe.bright[v] = static_cast<std::uint8_t>(Brightened(v, s.brightness));
      pipe.contrast[v] = static_cast<std::uint8_t>(Contrasted(v, s.contrast));
      pipe.level[v] = static_cast<std::uint8_t>(LevelOf(v));
    }
    if (pipe.contrastApplies) FitContrastArithmetic(s.contrast, pipe);
    pipe.matrix = &DitherMatrix(s.halftone);
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c) {
        int y = 0;
        while (y < 255 && pipe.level[y] > (*pipe.matrix)[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]) ++y;
        pipe.bound[r][c] = static_cast<std::uint8_t>(y);
      }
  }
  return true;
}

// What the passes do to one pixel that is not skipped as white: the planes its head colours
// mark (bit 0 plane 0, bit 1 plane 1) and, for the grey tail, its halftone level (else 0).
struct PixelResult {
  unsigned planes;
  int level;
};

// The passes (bit i: the i-th) whose head colour window takes the pixel in.
inline unsigned PassesTaking(const Pipeline& pipe, const std::uint8_t* p) {
  return pipe.inWindow[0][p[0]] & pipe.inWindow[1][p[1]] & pipe.inWindow[2][p[2]];
}

template <int kSlots, Tail kTail>
inline PixelResult ProcessPixel(const Pipeline& pipe, std::uint8_t* p) {
  if constexpr (kSlots > 0) {
    // The first pass whose colour the pixel has takes it.
    const unsigned match = PassesTaking(pipe, p);
    if (match) {
      const int i = __builtin_ctz(match);
      p[0] = p[1] = p[2] = 255;
      return {pipe.mask[i] | pipe.whiteAfter[i], 0};
    }
  }
  if constexpr (kTail == Tail::OtherColours) {
    const unsigned darkest = std::min(p[0], std::min(p[1], p[2]));
    return {(1u << pipe.tailPlane) & (0u - static_cast<unsigned>(darkest <= kLightestOtherColour)), 0};
  } else if constexpr (kTail == Tail::Grey) {
    if (pipe.adjust && !IsBlackOrWhite(p)) {
      p[0] = pipe.bright[p[0]], p[1] = pipe.bright[p[1]], p[2] = pipe.bright[p[2]];
      if (!IsBlackOrWhite(p)) p[0] = pipe.contrast[p[0]], p[1] = pipe.contrast[p[1]], p[2] = pipe.contrast[p[2]];
    }
    return {0, pipe.level[(2 * p[0] + 9 * p[1] + 5 * p[2]) >> 4]};
  } else {
    return {0, 0};
  }
}

// A page-sized band is far larger than the caches and the sweep does little per byte, so it
// waits on memory unless the band is asked for well ahead of use: some forty 16-pixel groups.
constexpr std::uintptr_t kPrefetchAhead = 2048;

inline void PrefetchAhead(const std::uint8_t* p) {
  // Computed as an address, not a pointer: the band may end before it.
  __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(p) + kPrefetchAhead));
}

bool AllWhite8(const std::uint8_t* p) {
  std::uint64_t a, b, c;
  std::memcpy(&a, p, 8);
  std::memcpy(&b, p + 8, 8);
  std::memcpy(&c, p + 16, 8);
  return (a & b & c) == ~std::uint64_t{0};
}

// One sweep over the band. Portrait: eight pixels fill one byte of each plane row, written
// once. Rotated: a band row is one plane column, each pixel a plane row of its own.
template <int kSlots, Tail kTail>
void Sweep(const Pipeline& pipe, BandPixels band, std::size_t width, std::size_t height, HeadPlanes& planes) {
  const std::size_t bpr = planes.bytesPerRow;
  const Matrix& m = *pipe.matrix;
  const bool skipWhite = pipe.whiteMask == 0;
  const unsigned tailBit = 1u << pipe.tailPlane;
  for (std::size_t y = 0; y < height; ++y) {
    std::uint8_t* row = band.bits + static_cast<std::ptrdiff_t>(y) * band.stride;
    if (!planes.rotated) {
      const std::size_t planeRow = planes.firstRow + y;
      std::uint8_t* out0 = planes.plane[0] + planeRow * bpr;
      std::uint8_t* out1 = planes.plane[1] + planeRow * bpr;
      const auto& thresholds = m[planeRow & 7];
      for (std::size_t x0 = 0; x0 < width; x0 += 8) {
        const std::size_t count = std::min<std::size_t>(8, width - x0);
        std::uint8_t* p = row + x0 * 3;
        if ((x0 & 15) == 0) PrefetchAhead(p);
        if constexpr (kSlots == 0 && kTail == Tail::Grey) {
          // Greyscale alone, uncorrected: the pixels are only read, eight to a plane byte.
          if (!pipe.adjust && count == 8) {
            if (AllWhite8(p)) continue;
            const std::uint8_t* bounds = pipe.bound[planeRow & 7];
            unsigned byte = 0;
            for (unsigned i = 0; i < 8; ++i) {
              const unsigned luminance = (2u * p[3 * i] + 9u * p[3 * i + 1] + 5u * p[3 * i + 2]) >> 4;
              if (luminance < bounds[i]) byte |= 0x80u >> i;
            }
            std::uint8_t* out = pipe.tailPlane == 0 ? out0 : out1;
            if (byte) out[x0 >> 3] |= static_cast<std::uint8_t>(byte);
            continue;
          }
        }
        if (skipWhite && count == 8 && AllWhite8(p)) continue;
        unsigned byte0 = 0, byte1 = 0;
        // A white pixel among them needs no test of its own: it matches no head colour (else
        // skipWhite would be off), halftones to level 0 and is no other colour.
        for (std::size_t i = 0; i < count; ++i, p += 3) {
          const PixelResult r = ProcessPixel<kSlots, kTail>(pipe, p);
          unsigned marks = r.planes;
          if constexpr (kTail == Tail::Grey)  // x0 is a multiple of 8: i is the column's place in the cell
            if (r.level > thresholds[i]) marks |= tailBit;
          const unsigned bit = 0x80u >> i;
          byte0 |= bit & (0u - (marks & 1u));
          byte1 |= bit & (0u - ((marks >> 1) & 1u));
        }
        if (byte0) out0[x0 >> 3] |= static_cast<std::uint8_t>(byte0);
        if (byte1) out1[x0 >> 3] |= static_cast<std::uint8_t>(byte1);
      }
    } else {
      const std::size_t column = height - 1 - y;
      const std::size_t byte = column >> 3;
      const auto bit = static_cast<std::uint8_t>(0x80u >> (column & 7));
      const auto& thresholds = m[column & 7];
      std::uint8_t* out0 = planes.plane[0] + planes.firstRow * bpr + byte;
      std::uint8_t* out1 = planes.plane[1] + planes.firstRow * bpr + byte;
      for (std::size_t x = 0; x < width; ++x) {
        std::uint8_t* p = row + x * 3;
        if ((x & 15) == 0) PrefetchAhead(p);
        if (skipWhite) {
          if ((x & 7) == 0 && x + 8 <= width && AllWhite8(p)) {
            x += 7;
            continue;
          }
        }
        const PixelResult r = ProcessPixel<kSlots, kTail>(pipe, p);
        unsigned marks = r.planes;
        if constexpr (kTail == Tail::Grey)
          marks |= tailBit & (0u - static_cast<unsigned>(r.level > thresholds[(planes.firstRow + x) & 7]));
        if (marks & 1u) out0[x * bpr] |= bit;
        if (marks & 2u) out1[x * bpr] |= bit;
      }
    }
  }
}

template <Tail kTail>
void SweepWithSlots(const Pipeline& pipe, BandPixels band, std::size_t width, std::size_t height, HeadPlanes& planes) {
  switch (pipe.slotCount) {
    case 0: return Sweep<0, kTail>(pipe, band, width, height, planes);
    case 1: return Sweep<1, kTail>(pipe, band, width, height, planes);
    case 2: return Sweep<2, kTail>(pipe, band, width, height, planes);
    default: return Sweep<3, kTail>(pipe, band, width, height, planes);
  }
}

#if defined(__x86_64__)
// Thirty-two pixels at a time where the processor has AVX2: two groups of sixteen side by side,
// one in each half of the wide vectors, whose byte shuffles never cross the halves. The
// channels are gathered into three vectors; the head colour windows, the corrections, the
// other-colours test and the halftone bounds are done for all the pixels at once, and only
// groups that change are written back. The last pixels of a row, fewer than thirty-two, take
// the same steps padded out with white. Windows that take in white, and contrast the lane
// arithmetic cannot reproduce, take the one-pixel sweep.

struct ShuffleTables {
  alignas(16) std::uint8_t gather[3][3][16];      // [channel][source vector][output pixel]
  alignas(16) std::uint8_t scatter[3][16];        // [target vector][byte] → pixel index
  alignas(16) std::uint8_t interleave[3][3][16];  // [target vector][channel][byte] → pixel index
  std::uint8_t reversed[256];                     // bit order reversed: pixel 0 is the high bit
  ShuffleTables() {
    for (int channel = 0; channel < 3; ++channel)
      for (int source = 0; source < 3; ++source)
        for (int pixel = 0; pixel < 16; ++pixel) {
          const int byte = 3 * pixel + channel;
          gather[channel][source][pixel] = static_cast<std::uint8_t>(byte / 16 == source ? byte % 16 : 0x80);
        }
    for (int target = 0; target < 3; ++target)
      for (int byte = 0; byte < 16; ++byte) {
        scatter[target][byte] = static_cast<std::uint8_t>((16 * target + byte) / 3);
        for (int channel = 0; channel < 3; ++channel)
          interleave[target][channel][byte] =
              static_cast<std::uint8_t>((16 * target + byte) % 3 == channel ? (16 * target + byte) / 3 : 0x80);
      }
    for (int v = 0; v < 256; ++v) {
      int r = 0;
      for (int bit = 0; bit < 8; ++bit)
        if (v & (1 << bit)) r |= 0x80 >> bit;
      reversed[v] = static_cast<std::uint8_t>(r);
    }
  }
};
const ShuffleTables kShuffles;

#define QV_WIDE __attribute__((target("avx2")))
#define QV_WIDE_INLINE __attribute__((target("avx2"), always_inline)) inline

constexpr std::size_t kGroupPixels = 32;
constexpr std::size_t kGroupBytes = 3 * kGroupPixels;

// A sixteen-byte table in both halves.
QV_WIDE_INLINE __m256i BothHalves(const std::uint8_t* table) {
  return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(table)));
}

// Bytes k·16 … k·16 + 15 of each sixteen-pixel group: the first group in the low half.
QV_WIDE_INLINE __m256i LoadPair(const std::uint8_t* p, int k) {
  const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
  const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 48 + 16 * k));
  return _mm256_inserti128_si256(_mm256_castsi128_si256(first), second, 1);
}

QV_WIDE_INLINE void StorePair(std::uint8_t* p, int k, __m256i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 16 * k), _mm256_castsi256_si128(v));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 48 + 16 * k), _mm256_extracti128_si256(v, 1));
}

// Luminances of sixteen pixels as 16-bit values, from their blue and green bytes side by side and
// their red bytes each followed by a zero: each pair takes its weights in one multiply-add.
QV_WIDE_INLINE __m256i Luminance16(__m256i blueGreen, __m256i redZero) {
  const __m256i blueGreenWeights = _mm256_set1_epi16(9 << 8 | 2), redWeight = _mm256_set1_epi16(5);
  return _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_maddubs_epi16(blueGreen, blueGreenWeights), _mm256_maddubs_epi16(redZero, redWeight)), 4);
}

// Pixels that are pure black or pure white, from their channels.
QV_WIDE_INLINE __m256i BlackOrWhite(const __m256i channel[3]) {
  const __m256i black =
      _mm256_cmpeq_epi8(_mm256_or_si256(_mm256_or_si256(channel[0], channel[1]), channel[2]), _mm256_setzero_si256());
  const __m256i white =
      _mm256_cmpeq_epi8(_mm256_and_si256(_mm256_and_si256(channel[0], channel[1]), channel[2]), _mm256_set1_epi8(-1));
  return _mm256_or_si256(black, white);
}

// The contrast of channel values by the pipeline's shift and multiplier: 128 plus or minus the
// scaled distance from 128, saturating at 0 and 255 as the table clamps.
QV_WIDE_INLINE __m256i ContrastBytes(__m256i values, __m128i shift, __m256i multiplier) {
  const __m256i middle = _mm256_set1_epi8(static_cast<char>(0x80)), zero = _mm256_setzero_si256();
  const __m256i distance = _mm256_xor_si256(values, middle);  // value − 128 as a signed byte
  const __m256i size = _mm256_abs_epi8(distance);             // 0 … 128, read unsigned
  const __m256i low = _mm256_mulhi_epu16(_mm256_sll_epi16(_mm256_unpacklo_epi8(size, zero), shift), multiplier);
  const __m256i high = _mm256_mulhi_epu16(_mm256_sll_epi16(_mm256_unpackhi_epi8(size, zero), shift), multiplier);
  const __m256i scaled = _mm256_packus_epi16(low, high);
  // The distance's sign bit picks the side of 128.
  return _mm256_blendv_epi8(_mm256_adds_epu8(middle, scaled), _mm256_subs_epu8(middle, scaled), distance);
}

// What the sweep uses for every group, copied out of the pipeline once: the band's stores may
// alias anything, so values read through the pipeline would be read again group after group.
struct WideSweep {
  __m256i gather[3][3], scatter[3], interleave[3][3];
  __m256i low[3][3], span[3][3];  // [slot][channel], broadcast
  unsigned slotPlanes[3];         // planes a slot marks: bit 0 plane 0, bit 1 plane 1
  int slotCount;
  unsigned tailBit;
  __m256i brighter, darker;  // the brightness, as a saturating add and subtract (one is zero)
  bool contrast;             // contrast applies, by contrastShift and contrastMultiplier
  bool contrastSparesNew;    // pixels brightness made pure black or white keep out of contrast
  __m128i contrastShift;
  __m256i contrastMultiplier;
};

QV_WIDE WideSweep MakeWideSweep(const Pipeline& pipe) {
  WideSweep w;
  for (int c = 0; c < 3; ++c)
    for (int k = 0; k < 3; ++k) w.gather[c][k] = BothHalves(kShuffles.gather[c][k]);
  for (int k = 0; k < 3; ++k) {
    w.scatter[k] = BothHalves(kShuffles.scatter[k]);
    for (int c = 0; c < 3; ++c) w.interleave[k][c] = BothHalves(kShuffles.interleave[k][c]);
  }
  w.slotCount = pipe.slotCount;
  for (int i = 0; i < pipe.slotCount; ++i) {
    w.slotPlanes[i] = pipe.mask[i];
    for (int c = 0; c < 3; ++c) {
      w.low[i][c] = _mm256_set1_epi8(static_cast<char>(pipe.window[i].low[c]));
      w.span[i][c] = _mm256_set1_epi8(static_cast<char>(pipe.window[i].span[c]));
    }
  }
  w.tailBit = 1u << pipe.tailPlane;
  const auto step = static_cast<char>(std::abs(pipe.brightness));
  w.brighter = pipe.brightness > 0 ? _mm256_set1_epi8(step) : _mm256_setzero_si256();
  w.darker = pipe.brightness < 0 ? _mm256_set1_epi8(step) : _mm256_setzero_si256();
  w.contrast = pipe.contrastApplies;
  // Contrast leaves black and white channels as they are from contrast 0 up; below it only a
  // pixel that was neither before brightness can have become either.
  w.contrastSparesNew = pipe.brightness != 0 && (pipe.contrast[0] != 0 || pipe.contrast[255] != 255);
  w.contrastShift = _mm_cvtsi32_si128(pipe.contrastShift);
  w.contrastMultiplier = _mm256_set1_epi16(static_cast<short>(pipe.contrastMultiplier));
  return w;
}

// Brightness, then contrast, on the gathered channels of the pixels that are neither pure black
// nor pure white before each correction; the other pixels keep their channels. False when no
// pixel is corrected.
QV_WIDE_INLINE bool Correct(const WideSweep& w, __m256i channel[3]) {
  const __m256i kept = BlackOrWhite(channel);
  const auto keptPixels = static_cast<unsigned>(_mm256_movemask_epi8(kept));
  if (keptPixels == 0xFFFFFFFFu) return false;
  __m256i corrected[3];
  for (int c = 0; c < 3; ++c) corrected[c] = _mm256_subs_epu8(_mm256_adds_epu8(channel[c], w.brighter), w.darker);
  if (w.contrast) {
    if (w.contrastSparesNew) {
      const __m256i spared = BlackOrWhite(corrected);
      for (int c = 0; c < 3; ++c)
        corrected[c] =
            _mm256_blendv_epi8(ContrastBytes(corrected[c], w.contrastShift, w.contrastMultiplier), corrected[c], spared);
    } else {
      for (int c = 0; c < 3; ++c) corrected[c] = ContrastBytes(corrected[c], w.contrastShift, w.contrastMultiplier);
    }
  }
  if (keptPixels == 0) {
    for (int c = 0; c < 3; ++c) channel[c] = corrected[c];
  } else {
    for (int c = 0; c < 3; ++c) channel[c] = _mm256_blendv_epi8(corrected[c], channel[c], kept);
  }
  return true;
}

struct GroupMarks {
  unsigned plane0 = 0, plane1 = 0;  // bit i: pixel i of the group
};

// Separates the thirty-two pixels at p (96 bytes) with the halftone bounds of their cells.
template <Tail kTail, bool kCorrect>
QV_WIDE_INLINE GroupMarks SeparateGroup(const WideSweep& w, std::uint8_t* p, __m256i bound) {
  const __m256i ones = _mm256_set1_epi8(-1), zero = _mm256_setzero_si256();
  __m256i v[3] = {LoadPair(p, 0), LoadPair(p, 1), LoadPair(p, 2)};
  GroupMarks marks;
  const __m256i white = _mm256_cmpeq_epi8(_mm256_and_si256(_mm256_and_si256(v[0], v[1]), v[2]), ones);
  if (static_cast<unsigned>(_mm256_movemask_epi8(white)) == 0xFFFFFFFFu) return marks;
  __m256i channel[3];
  for (int c = 0; c < 3; ++c)
    channel[c] = _mm256_or_si256(
        _mm256_or_si256(_mm256_shuffle_epi8(v[0], w.gather[c][0]), _mm256_shuffle_epi8(v[1], w.gather[c][1])),
        _mm256_shuffle_epi8(v[2], w.gather[c][2]));
  unsigned remaining = 0xFFFFFFFFu;
  __m256i matched = zero;
  for (int i = 0; i < w.slotCount; ++i) {
    __m256i hit = ones;
    for (int c = 0; c < 3; ++c) {
      const __m256i d = _mm256_sub_epi8(channel[c], w.low[i][c]);
      hit = _mm256_and_si256(hit, _mm256_cmpeq_epi8(_mm256_min_epu8(d, w.span[i][c]), d));
    }
    const unsigned bits = static_cast<unsigned>(_mm256_movemask_epi8(hit)) & remaining;
    if (!bits) continue;
    remaining &= ~bits;
    matched = _mm256_or_si256(matched, hit);
    if (w.slotPlanes[i] & 1u) marks.plane0 |= bits;
    if (w.slotPlanes[i] & 2u) marks.plane1 |= bits;
  }
  bool changed = false;
  if constexpr (kCorrect) {
    // The corrections stay in the band, as the one-pixel sweep leaves them: the bytes are
    // rebuilt from the channels, where the pixels not corrected kept theirs.
    if (Correct(w, channel)) {
      for (int k = 0; k < 3; ++k)
        v[k] = _mm256_or_si256(_mm256_or_si256(_mm256_shuffle_epi8(channel[0], w.interleave[k][0]),
                                               _mm256_shuffle_epi8(channel[1], w.interleave[k][1])),
                               _mm256_shuffle_epi8(channel[2], w.interleave[k][2]));
      changed = true;
    }
  }
  if (remaining != 0xFFFFFFFFu) {  // whiten the pixels given to a head colour
    for (int k = 0; k < 3; ++k) v[k] = _mm256_or_si256(v[k], _mm256_shuffle_epi8(matched, w.scatter[k]));
    changed = true;
  }
  if (changed)
    for (int k = 0; k < 3; ++k) StorePair(p, k, v[k]);
  unsigned tail = 0;
  if constexpr (kTail == Tail::OtherColours) {
    const __m256i darkest = _mm256_min_epu8(_mm256_min_epu8(channel[0], channel[1]), channel[2]);
    const __m256i lightest = _mm256_set1_epi8(static_cast<char>(kLightestOtherColour));
    tail = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_min_epu8(darkest, lightest), darkest)));
  } else if constexpr (kTail == Tail::Grey) {
    const __m256i lumLow =
        Luminance16(_mm256_unpacklo_epi8(channel[0], channel[1]), _mm256_unpacklo_epi8(channel[2], zero));
    const __m256i lumHigh =
        Luminance16(_mm256_unpackhi_epi8(channel[0], channel[1]), _mm256_unpackhi_epi8(channel[2], zero));
    const __m256i lum = _mm256_packus_epi16(lumLow, lumHigh);
    tail = ~static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_max_epu8(lum, bound), lum)));
  }
  if constexpr (kTail != Tail::None) {
    tail &= remaining;
    if (w.tailBit & 1u) marks.plane0 |= tail;
    else marks.plane1 |= tail;
  }
  return marks;
}

// Where a row's marks go: in portrait four plane bytes per group; rotated, one plane row per pixel.
struct RowOutput {
  std::uint8_t* plane[2];
  std::size_t bytesPerRow;
  std::uint8_t columnBit;
  bool rotated;

  // The marks of the group at column x0 (a multiple of 32); a partial group touches only the
  // plane bytes its marks reach, the others may lie past the row.
  void write(std::size_t x0, GroupMarks marks, bool partial) const {
    if (!rotated) {
      writeBytes(plane[0] + (x0 >> 3), marks.plane0, partial);
      writeBytes(plane[1] + (x0 >> 3), marks.plane1, partial);
    } else {
      writeRows(plane[0] + x0 * bytesPerRow, marks.plane0);
      writeRows(plane[1] + x0 * bytesPerRow, marks.plane1);
    }
  }
  static void writeBytes(std::uint8_t* out, unsigned marks, bool partial) {
    if (!marks) return;
    for (int i = 0; i < 4; ++i, marks >>= 8)
      if (!partial || marks) out[i] |= kShuffles.reversed[marks & 0xFF];
  }
  void writeRows(std::uint8_t* out, unsigned marks) const {
    for (; marks; marks &= marks - 1) out[static_cast<unsigned>(__builtin_ctz(marks)) * bytesPerRow] |= columnBit;
  }
};

template <Tail kTail, bool kCorrect>
QV_WIDE void SweepVector(const Pipeline& pipe, BandPixels band, std::size_t width, std::size_t height,
                         HeadPlanes& planes) {
  const WideSweep w = MakeWideSweep(pipe);
  const std::size_t bpr = planes.bytesPerRow;
  const std::size_t fullGroups = width / kGroupPixels, rest = width % kGroupPixels;
  for (std::size_t y = 0; y < height; ++y) {
    std::uint8_t* row = band.bits + static_cast<std::ptrdiff_t>(y) * band.stride;
    // Halftone bounds of this row for sixteen pixels from a multiple of 16, in both halves.
    alignas(16) std::uint8_t bounds[16];
    std::size_t planeRow = 0, column = 0;
    if (!planes.rotated) {
      planeRow = planes.firstRow + y;
      for (int i = 0; i < 16; ++i) bounds[i] = pipe.bound[planeRow & 7][i & 7];
    } else {
      column = height - 1 - y;
      for (int i = 0; i < 16; ++i) bounds[i] = pipe.bound[column & 7][(planes.firstRow + static_cast<std::size_t>(i)) & 7];
    }
    const __m256i bound = BothHalves(bounds);
    const std::size_t start = planes.rotated ? planes.firstRow * bpr + (column >> 3) : planeRow * bpr;
    const RowOutput out{{planes.plane[0] + start, planes.plane[1] + start},
                        bpr,
                        static_cast<std::uint8_t>(0x80u >> (column & 7)),
                        planes.rotated};
    for (std::size_t g = 0; g < fullGroups; ++g) {
      std::uint8_t* p = row + g * kGroupBytes;
      PrefetchAhead(p);
      PrefetchAhead(p + 64);
      out.write(g * kGroupPixels, SeparateGroup<kTail, kCorrect>(w, p, bound), false);
    }
    if (rest) {
      // White pads the group out: it matches no head colour here, prints no grey and is no
      // other colour, so the pad adds no marks.
      alignas(32) std::uint8_t padded[kGroupBytes];
      std::memset(padded, 255, sizeof padded);
      std::uint8_t* p = row + fullGroups * kGroupBytes;
      std::memcpy(padded, p, rest * 3);
      GroupMarks marks = SeparateGroup<kTail, kCorrect>(w, padded, bound);
      std::memcpy(p, padded, rest * 3);
      const unsigned inRow = (1u << rest) - 1;
      marks.plane0 &= inRow;
      marks.plane1 &= inRow;
      out.write(fullGroups * kGroupPixels, marks, true);
    }
  }
}

#undef QV_WIDE
#undef QV_WIDE_INLINE

std::atomic<bool> vectorAllowed{true};

bool VectorSweepAvailable() {
  static const bool available = __builtin_cpu_supports("avx2");
  return available && vectorAllowed.load(std::memory_order_relaxed);
}
#endif

}  // namespace

SeparationSettings SeparationSettings::FromJob(const JobSettings& settings) {
  const PrivateSettings& p = settings.priv;
  SeparationSettings s;
  s.drawType = p.drawType;
  s.slotEnabled = {p.head1Use != 0, p.head2Use != 0, p.head12Use != 0};
  s.slotColour = {p.head1Colour, p.head2Colour, p.head12Colour};
  s.tolerance = p.tolerance;
  s.brightness = p.brightness;
  s.contrast = p.contrast;
  s.halftone = p.halftone;
  return s;
}

namespace {

// Draw type 4 has a pass for each colour slot; draw type 2 is the greyscale pass alone.
constexpr int kEverySlotDrawType = 4;
constexpr int kGreyscaleDrawType = 2;
static_assert(kDrawTypes[kEverySlotDrawType].head1 == HeadPrint::Colour &&
              kDrawTypes[kEverySlotDrawType].head2 == HeadPrint::Colour);
static_assert(kDrawTypes[kGreyscaleDrawType].head1 == HeadPrint::Greyscale &&
              kDrawTypes[kGreyscaleDrawType].head2 == HeadPrint::Nothing);

// A pixel's class: bits 0 … 2 the passes of the every-slot pipeline that take it in, bit 3 a
// halftone level above 0 (a dot in some cell of the matrix), bit 4 the other-colours pass's dot.
constexpr unsigned kPassBits = 7;
constexpr unsigned kGreyBit = 8;
constexpr unsigned kOtherColourBit = 16;

// The colour slot of a pass, told by the planes it marks.
int SlotOfPass(const Pipeline& pipe, int pass) {
  const unsigned mask = pipe.mask[pass];
  return mask == 3u ? kBothHeadsSlot : mask == 1u ? kHead1Slot : kHead2Slot;
}

Pipeline PipelineOf(const SeparationSettings& settings, int drawType) {
  SeparationSettings s = settings;
  s.drawType = drawType;
  Pipeline pipe{};
  BuildPipeline(s, pipe);
  return pipe;
}

inline unsigned ClassOfPixel(const Pipeline& everySlot, const Pipeline& greyscale, const std::uint8_t* pixel,
                             bool otherColour) {
  unsigned pixelClass = PassesTaking(everySlot, pixel) & kPassBits;
  // The greyscale pass corrects its own copy of the pixel.
  std::uint8_t corrected[3] = {pixel[0], pixel[1], pixel[2]};
  if (ProcessPixel<0, Tail::Grey>(greyscale, corrected).level > 0) pixelClass |= kGreyBit;
  return otherColour ? pixelClass | kOtherColourBit : pixelClass;
}

inline bool IsOtherColour(const std::uint8_t* pixel) {
  return std::min({pixel[0], pixel[1], pixel[2]}) <= kLightestOtherColour;
}

}  // namespace

struct PixelClasses::Passes {
  Pipeline everySlot;
  Pipeline greyscale;
};

PixelClasses::PixelClasses(const SeparationSettings& settings) {
  auto passes = std::make_shared<Passes>();
  passes->everySlot = PipelineOf(settings, kEverySlotDrawType);
  passes->greyscale = PipelineOf(settings, kGreyscaleDrawType);
  for (int code = 0; code < kDrawTypeCount; ++code) {
    const Pipeline pipe = PipelineOf(settings, code);
    for (unsigned pixelClass = 0; pixelClass < kCount; ++pixelClass) {
      std::array<bool, kColourSlotCount> slotTakes{};
      for (int pass = 0; pass < passes->everySlot.slotCount; ++pass) {
        if (pixelClass & (1u << pass)) slotTakes[static_cast<std::size_t>(SlotOfPass(passes->everySlot, pass))] = true;
      }
      bool prints = (pipe.tail == Tail::Grey && (pixelClass & kGreyBit)) ||
                    (pipe.tail == Tail::OtherColours && (pixelClass & kOtherColourBit));
      for (int pass = 0; pass < pipe.slotCount; ++pass) {
        prints = prints || slotTakes[static_cast<std::size_t>(SlotOfPass(pipe, pass))];
      }
      if (prints) printing_[static_cast<std::size_t>(code)] |= 1u << pixelClass;
    }
  }
  passes_ = std::move(passes);
}

unsigned PixelClasses::ClassOf(const std::uint8_t* pixel) const {
  return ClassOfPixel(passes_->everySlot, passes_->greyscale, pixel, IsOtherColour(pixel));
}

void PixelClasses::CountClasses(const std::uint8_t* first, std::ptrdiff_t step, int count, Counts& counts) const {
  const Pipeline& everySlot = passes_->everySlot;
  const Pipeline& greyscale = passes_->greyscale;
  for (int i = 0; i < count; ++i) {
    const std::uint8_t* pixel = first + i * step;
    if (IsOtherColour(pixel)) ++counts[ClassOfPixel(everySlot, greyscale, pixel, true)];
  }
}

bool PixelClasses::Prints(int drawType, unsigned pixelClass) const {
  const DrawType* type = FindDrawType(drawType);
  return type != nullptr && pixelClass < kCount && (printing_[static_cast<std::size_t>(drawType)] >> pixelClass & 1u);
}

const std::array<std::array<std::uint8_t, 8>, 8>& DitherMatrix(int halftone) {
  return halftone == 1 ? kFine : kCoarse;
}

int ToneOf(int luminance) {
  return static_cast<int>(std::floor(std::sqrt(255.0 * luminance) + 0.5));
}

int LevelOf(int luminance) { return (255 - ToneOf(luminance)) / 4; }

int Brightened(int value, std::int64_t brightness) {
  return static_cast<int>(std::clamp<std::int64_t>(value + std::clamp<std::int64_t>(brightness, -255, 255), 0, 255));
}

int Contrasted(int value, std::int64_t contrast) {
  if (contrast == 0) return value;
  const long double result = std::trunc((value - 128) * ContrastFactor(contrast)) + 128;
  return static_cast<int>(std::clamp<long double>(result, 0, 255));
}

void AllowVectorSeparation(bool allowed) {
#if defined(__x86_64__)
  vectorAllowed.store(allowed);
#else
  (void)allowed;
#endif
}

namespace {

// Below this many pixels a band is separated on the calling thread: starting threads would cost
// more than they save.
constexpr std::size_t kFewestPixelsToSlice = std::size_t{1} << 20;
constexpr std::size_t kFewestRowsPerSlice = 128;
constexpr int kMostSlices = 4;
std::atomic<int> sliceLimit{kMostSlices};

void Separate(const Pipeline& pipe, BandPixels band, std::size_t width, std::size_t height, HeadPlanes& planes);

}  // namespace

void LimitSeparationSlices(int slices) { sliceLimit.store(std::clamp(slices, 1, kMostSlices)); }

void SeparateBand(BandPixels band, const SeparationSettings& settings, HeadPlanes& planes) {
  Pipeline pipe;
  if (!BuildPipeline(settings, pipe) || !band.bits || band.width <= 0 || band.height <= 0) return;
  if (pipe.slotCount == 0 && pipe.tail == Tail::None) return;
  // Keep to the planes: in portrait the band is at most the plane wide, rotated at most as high.
  std::size_t width = static_cast<std::size_t>(band.width), height = static_cast<std::size_t>(band.height);
  if (!planes.rotated) {
    width = std::min(width, planes.columns);
    height = planes.firstRow < planes.rows ? std::min(height, planes.rows - planes.firstRow) : 0;
  } else {
    height = std::min(height, planes.columns);
    width = planes.firstRow < planes.rows ? std::min(width, planes.rows - planes.firstRow) : 0;
  }
  // In portrait every band row goes to a plane row of its own, and a pixel's dots depend on
  // nothing but the pixel and its place: slices of rows share nothing and can be separated at
  // once. (Rotated, eight band rows share each plane byte.)
  const std::size_t bySize = height / kFewestRowsPerSlice;
  const auto slices = static_cast<std::size_t>(
      planes.rotated || width * height < kFewestPixelsToSlice
          ? 1
          : std::min<std::size_t>({static_cast<std::size_t>(sliceLimit.load()), bySize,
                                   static_cast<std::size_t>(ProcessorsAllowed())}));
  if (slices <= 1) return Separate(pipe, band, width, height, planes);
  const std::size_t rowsPerSlice = (height + slices - 1) / slices;
  std::vector<std::thread> workers;
  std::vector<HeadPlanes> slicePlanes(slices, planes);
  {
    const InterruptionsBlocked blocked;  // the slices' threads start with them blocked
    for (std::size_t i = 1; i < slices; ++i) {
      const std::size_t first = i * rowsPerSlice;
      if (first >= height) break;
      BandPixels part = band;
      part.bits = band.bits + static_cast<std::ptrdiff_t>(first) * band.stride;
      slicePlanes[i].firstRow = planes.firstRow + first;
      const std::size_t rows = std::min(rowsPerSlice, height - first);
      try {
        workers.emplace_back([&pipe, part, width, rows, &slice = slicePlanes[i]] { Separate(pipe, part, width, rows, slice); });
      } catch (const std::system_error&) {
        Separate(pipe, part, width, rows, slicePlanes[i]);  // no thread to spare: done here
      }
    }
  }
  Separate(pipe, band, width, std::min(rowsPerSlice, height), slicePlanes[0]);
  for (std::thread& worker : workers) worker.join();
}

namespace {

void Separate(const Pipeline& pipe, BandPixels band, std::size_t width, std::size_t height, HeadPlanes& planes) {
#if defined(__x86_64__)
  if (VectorSweepAvailable() && pipe.whiteMask == 0 && (!pipe.contrastApplies || pipe.contrastArithmetic)) {
    switch (pipe.tail) {
      case Tail::None: return SweepVector<Tail::None, false>(pipe, band, width, height, planes);
      case Tail::Grey:
        if (pipe.adjust) return SweepVector<Tail::Grey, true>(pipe, band, width, height, planes);
        return SweepVector<Tail::Grey, false>(pipe, band, width, height, planes);
      case Tail::OtherColours: return SweepVector<Tail::OtherColours, false>(pipe, band, width, height, planes);
    }
  }
#endif
  switch (pipe.tail) {
    case Tail::None: return SweepWithSlots<Tail::None>(pipe, band, width, height, planes);
    case Tail::Grey: return SweepWithSlots<Tail::Grey>(pipe, band, width, height, planes);
    case Tail::OtherColours: return SweepWithSlots<Tail::OtherColours>(pipe, band, width, height, planes);
  }
}

}  // namespace

}  // namespace qv::engine
