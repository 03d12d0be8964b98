// Seeds for the randomised robustness tests: several per test, and one chosen to replay a failure.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace qv::testing {

// The seeds a randomised test runs with: `first` and count-1 more spread from it, or only the
// seed in QV_TEST_SEED when that is set, to replay a failure that a trace reported.
inline std::vector<std::uint32_t> RobustnessSeeds(std::uint32_t first, int count = 4) {
  if (const char* chosen = std::getenv("QV_TEST_SEED"); chosen && *chosen)
    return {static_cast<std::uint32_t>(std::strtoul(chosen, nullptr, 0))};
  std::vector<std::uint32_t> seeds;
  for (int i = 0; i < count; ++i) seeds.push_back(first + static_cast<std::uint32_t>(i) * 2654435761u);
  return seeds;
}

// What a failure's trace shows: the seed and how to run the test with it alone.
inline std::string SeedTrace(std::uint32_t seed) {
  return "seed " + std::to_string(seed) + " (QV_TEST_SEED=" + std::to_string(seed) + " replays it)";
}

}  // namespace qv::testing
