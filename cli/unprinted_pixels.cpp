// Counting the pixels a draw type drops: the separation judges a sample of the page's pixels.
#include "cli/unprinted_pixels.h"

namespace qv::cli {

UnprintedPixels::UnprintedPixels(const JobSettings& settings)
    : classes_(engine::SeparationSettings::FromJob(settings)) {}

void UnprintedPixels::AddPixels(const std::uint8_t* rows, std::ptrdiff_t stride, int width, int height, int pageX,
                                int pageY) {
  // One pixel in each kSampleStep × kSampleStep cell of the page, the same whatever the bands
  // are. Each group of rows takes its own row and first column, so that a regular pattern
  // (ruled lines, a dither) cannot line up with the sample.
  for (int group = pageY / kSampleStep; group * kSampleStep < pageY + height; ++group) {
    const std::uint32_t mixed = static_cast<std::uint32_t>(group) * 2654435761u;
    const int pageRow = group * kSampleStep + static_cast<int>((mixed >> 24) % kSampleStep);
    if (pageRow < pageY || pageRow >= pageY + height) continue;
    const int firstColumn = static_cast<int>((mixed >> 16) % kSampleStep);
    int x = firstColumn - pageX % kSampleStep;
    if (x < 0) x += kSampleStep;
    if (x >= width) continue;
    const std::uint8_t* row = rows + static_cast<std::ptrdiff_t>(pageRow - pageY) * stride;
    classes_.CountClasses(row + 3 * static_cast<std::ptrdiff_t>(x), 3 * kSampleStep, (width - x + kSampleStep - 1) / kSampleStep,
                          counts_);
  }
}

std::size_t UnprintedPixels::NonWhite() const {
  std::size_t total = 0;
  for (const std::size_t count : counts_) total += count;
  return total;
}

std::size_t UnprintedPixels::Unprinted(int drawType) const {
  std::size_t lost = 0;
  for (unsigned pixelClass = 0; pixelClass < engine::PixelClasses::kCount; ++pixelClass) {
    if (!classes_.Prints(drawType, pixelClass)) lost += counts_[pixelClass];
  }
  return lost;
}

std::optional<std::string> UnprintedWarning(int page, const UnprintedPixels& pixels, int drawType,
                                            const std::vector<int>& offeredDrawTypes) {
  const std::size_t nonWhite = pixels.NonWhite();
  // More than a quarter lost.
  const auto tooMany = [&](std::size_t lost) { return lost * 4 > nonWhite; };
  const std::size_t lost = pixels.Unprinted(drawType);
  if (nonWhite == 0 || !tooMany(lost)) return std::nullopt;
  std::vector<int> better;
  for (const int other : offeredDrawTypes) {
    if (other != drawType && !tooMany(pixels.Unprinted(other))) better.push_back(other);
  }
  std::string text = "qv620: warning: page " + std::to_string(page) + ": " +
                     std::to_string((lost * 100 + nonWhite / 2) / nonWhite) +
                     "% of the non-white pixels print no dot with draw type " + std::to_string(drawType);
  if (!better.empty()) {
    text += "; --set draw_type=";
    for (std::size_t i = 0; i < better.size(); ++i) {
      if (i > 0) text += i + 1 == better.size() ? " or " : ", ";
      text += std::to_string(better[i]);
    }
    text += " would print them";
  }
  return text + '\n';
}

}  // namespace qv::cli
