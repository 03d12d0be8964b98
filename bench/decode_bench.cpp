// qv620_decode_bench: decoding time of small hostile streams (many issues, huge repeat blocks)
// against a plain copy of the planes they produce, and the pictures decode --png makes of them.
#include <benchmark/benchmark.h>

#include <span>

#include "stream/head_picture.h"
#include "stream/stream_decoder.h"
#include "stream/stream_png.h"
#include "stream/tests/hostile_streams.h"

namespace {

using namespace qv::stream;

void DecodeStream(benchmark::State& state, const std::string& bytes) {
  const std::span<const std::uint8_t> span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  for (auto _ : state) {
    Decoded decoded;
    DecodeError error;
    if (!Decode(span, decoded, error)) state.SkipWithError(error.message.c_str());
    benchmark::DoNotOptimize(decoded.pages.size());
  }
}

void BM_DecodeManyIssues(benchmark::State& state) { DecodeStream(state, testing::ManyIssuesStream()); }
void BM_DecodeHugeRepeatBlocks(benchmark::State& state) { DecodeStream(state, testing::HugeRepeatBlocksStream()); }

// What decode --png does per page, in memory: a PNG per head in use and the composite's, or the
// composite picture alone; on a few pages of the huge-block stream.
void PicturesOfPages(benchmark::State& state, bool png) {
  const std::string bytes = testing::HugeRepeatBlocksStream(4);
  const std::span<const std::uint8_t> span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  for (auto _ : state) {
    std::size_t made = 0;
    Decoded decoded;
    DecodeError error;
    const bool ok = Decode(span, decoded, error, [&](const Page& page) {
      const HeadPicture picture = PictureOfPage(page, kStreamHeadColours);
      if (!png) {
        made += picture.pixels.size();
        return;
      }
      for (std::size_t h = 0; h < 2; ++h) {
        if (page.headInUse[h]) made += HeadPng((*page.heads)[h]).size();
      }
      made += PicturePng(picture).size();
    });
    if (!ok) state.SkipWithError(error.message.c_str());
    benchmark::DoNotOptimize(made);
  }
}

void BM_CompositeHugePages(benchmark::State& state) { PicturesOfPages(state, false); }
void BM_PngsOfHugePages(benchmark::State& state) { PicturesOfPages(state, true); }

// The floor: copying both largest planes once per page of the huge-block stream.
void BM_CopyPlanesPerPage(benchmark::State& state) {
  std::vector<std::uint8_t> plane(354 * 7080, 0xFF), copy(plane.size());
  for (auto _ : state) {
    for (int page = 0; page < 50; ++page) std::copy(plane.begin(), plane.end(), copy.begin());
    benchmark::DoNotOptimize(copy.data());
  }
}

BENCHMARK(BM_DecodeManyIssues)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeHugeRepeatBlocks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompositeHugePages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngsOfHugePages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyPlanesPerPage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
