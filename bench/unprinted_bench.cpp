// qv620_unprinted_bench: times print's count of the pixels a draw type leaves without a dot on
// one full-size page (120 × 300 mm at 600 dpi), against the engine's separation of that page.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "cli/unprinted_pixels.h"
#include "engine/colour_separation.h"

namespace {

// Builds one synthetic page with blue, green and red bytes per pixel, and times two pieces of work
// on it: UnprintedPixels counting over the page itself, and SeparateBand working on a copy. Both
// take Settings(4) and share the page that ThePage keeps, which neither benchmark changes. The
// copy and the clearing of the planes are redone for each separation run, outside the timed part.
constexpr int kPageWidth = 2835;
constexpr int kPageHeight = 7087;
constexpr std::size_t kStride = 3 * kPageWidth;
// Rounded up to whole bytes: (2835 + 7) / 8 = 355, where the last byte carries only 3 pixels.
constexpr std::size_t kPlaneBytesPerRow = (kPageWidth + 7) / 8;

// Black and red areas above a photo-like area of colour waves.
std::vector<std::uint8_t> Page() {
  std::vector<std::uint8_t> page(kStride * kPageHeight, 255);
  for (int y = 0; y < kPageHeight; ++y) {
    std::uint8_t* row = page.data() + kStride * static_cast<std::size_t>(y);
    for (int x = 100; x < kPageWidth - 100; ++x) {
      std::uint8_t* p = row + 3 * x;
      if (y < 1000) {
        p[0] = p[1] = p[2] = 0;
      } else if (y < 2000) {
        // The third byte keeps the 255 of the fill, which gives pure red.
        p[0] = p[1] = 0;
      } else if (y < 6900) {
        // 127 ± 120 stays between 7 and 247, so the cast to a byte cannot wrap.
        p[0] = static_cast<std::uint8_t>(127 + 120 * std::sin(x / 90.0));
        p[1] = static_cast<std::uint8_t>(127 + 120 * std::sin(y / 70.0 + 1));
        p[2] = static_cast<std::uint8_t>(127 + 120 * std::sin((x + y) / 110.0 + 2));
      }
    }
  }
  return page;
}

qv::JobSettings Settings(int drawType) {
  qv::JobSettings settings{};
  settings.priv.drawType = drawType;
  settings.priv.head1Use = 1;
  settings.priv.head1Colour = 0x000000;
  settings.priv.head2Use = 1;
  // Red sits in the low byte here, the reverse of the page's byte order.
  settings.priv.head2Colour = 0x0000FF;
  settings.priv.tolerance = 16;
  return settings;
}

const std::vector<std::uint8_t>& ThePage() {
  // Built on the first call, which both benchmarks make before their loops, so drawing the page is
  // not timed.
  static const std::vector<std::uint8_t> page = Page();
  return page;
}

void BM_CountUnprinted(benchmark::State& state) {
  const std::vector<std::uint8_t>& page = ThePage();
  qv::cli::UnprintedPixels pixels(Settings(4));
  for (auto _ : state) {
    // The counter outlives the loop, so each run starts by clearing it.
    pixels.Clear();
    pixels.AddPixels(page.data(), kStride, kPageWidth, kPageHeight, 0, 0);
    benchmark::DoNotOptimize(pixels.Unprinted(4));
  }
}

void BM_Separation(benchmark::State& state) {
  const std::vector<std::uint8_t>& page = ThePage();
  std::vector<std::uint8_t> band(page.size());
  std::vector<std::uint8_t> planes[2] = {std::vector<std::uint8_t>(kPlaneBytesPerRow * kPageHeight),
                                         std::vector<std::uint8_t>(kPlaneBytesPerRow * kPageHeight)};
  const auto separation = qv::engine::SeparationSettings::FromJob(Settings(4));
  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(band.data(), page.data(), page.size());
    for (auto& plane : planes) std::fill(plane.begin(), plane.end(), 0);
    state.ResumeTiming();
    qv::engine::HeadPlanes view;
    view.plane[0] = planes[0].data();
    view.plane[1] = planes[1].data();
    view.rows = kPageHeight;
    view.bytesPerRow = kPlaneBytesPerRow;
    view.columns = kPageWidth;
    qv::engine::SeparateBand({band.data(), static_cast<std::ptrdiff_t>(kStride), kPageWidth, kPageHeight}, separation,
                             view);
    benchmark::ClobberMemory();
  }
}

}  // namespace

BENCHMARK(BM_CountUnprinted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Separation)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
