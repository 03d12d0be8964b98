// Which of a page's non-white pixels each draw type leaves without a dot, counted over a sample
// of the pixels while the page is drawn, and the warning print gives when too many are lost.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/job_settings.h"
#include "engine/colour_separation.h"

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

  // The sampled pixels that are not white: those the "other colours" head prints (a channel at
  // most engine::kLightestOtherColour).
  std::size_t NonWhite() const;
  // Those of them the draw type gives no dot, with the job's colours, tolerance and corrections.
  std::size_t Unprinted(int drawType) const;

 private:
  // The separation's own judgement of each counted pixel; the counts go by its classes.
  engine::PixelClasses classes_;
  engine::PixelClasses::Counts counts_{};
};

// The warning for a page when more than a quarter of its non-white pixels print no dot with the
// job's draw type, naming the offered draw types that would print them; nullopt otherwise.
std::optional<std::string> UnprintedWarning(int page, const UnprintedPixels& pixels, int drawType,
                                            const std::vector<int>& offeredDrawTypes);

}  // namespace qv::cli
