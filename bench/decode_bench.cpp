// qv620_decode_bench: decoding time of small hostile streams (many issues, huge repeat blocks)
// against a plain copy of the planes they produce.
#include <benchmark/benchmark.h>

#include <span>

#include "stream/stream_decoder.h"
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
BENCHMARK(BM_CopyPlanesPerPage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
