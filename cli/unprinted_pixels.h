// Which of a page's non-white pixels each draw type leaves without a dot, counted over a sample
// of the pixels while the page is drawn, and the warning print gives when too many are lost.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/draw_type.h"
#include "common/job_settings.h"

namespace qv::cli {

class UnprintedPixels {
 public:
  // One pixel of each square of this many pixels a side is counted: enough for the share, and
  // cheap beside the separation (a benchmark: qv620_unprinted_bench).
  static constexpr int kSampleStep = 8;

  explicit UnprintedPixels(const JobSettings& settings);

  // Counts the sampled pixels of a block of BGR rows whose top-left is at (pageX, pageY) on the
  // page; the caller leaves out what lies past the page's edge.
  void AddPixels(const std::uint8_t* rows, std::ptrdiff_t stride, int width, int height, int pageX, int pageY);
  // Starts counting the next page.
  void Clear() { counts_ = {}; }

  // The sampled pixels that are not white: at least one channel at most 240, as every pixel the
  // "other colours" head prints.
  std::size_t NonWhite() const;
  // Those of them the draw type gives no dot, with the job's colours, tolerance and corrections.
  std::size_t Unprinted(int drawType) const;

 private:
  // What a pixel is to the separation: a bit per colour slot it matches, and whether greyscale
  // gives it dots (a level above 0 after brightness and contrast).
  enum : unsigned { kMatchesSlot0 = 1, kMatchesSlot1 = 2, kMatchesSlot2 = 4, kHasGreyLevel = 8, kKinds = 16 };
  unsigned KindOf(const std::uint8_t* pixel) const;
  bool Prints(int drawType, unsigned kind) const;

  std::array<bool, kColourSlotCount> slotEnabled_{};
  // [channel][value]: the slots (as kMatchesSlot bits) whose colour window holds the value.
  std::array<std::array<std::uint8_t, 256>, 3> slotsHolding_{};
  std::array<std::uint8_t, 256> brightened_{};
  std::array<std::uint8_t, 256> contrasted_{};
  std::array<std::uint8_t, 256> level_{};
  bool corrected_ = false;
  std::array<std::size_t, kKinds> counts_{};
};

// The warning for a page when more than a quarter of its non-white pixels print no dot with the
// job's draw type, naming the offered draw types that would print them; nullopt otherwise.
std::optional<std::string> UnprintedWarning(int page, const UnprintedPixels& pixels, int drawType,
                                            const std::vector<int>& offeredDrawTypes);

}  // namespace qv::cli
