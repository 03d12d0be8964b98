// Counting the pixels a draw type drops, by the separation's own rules on a sample of the page.
#include "cli/unprinted_pixels.h"

#include <algorithm>

#include "engine/colour_separation.h"

namespace qv::cli {
namespace {

// A channel at most this dark makes a pixel one the "other colours" head prints.
constexpr int kDarkestWhite = 240;

bool IsBlackOrWhite(const std::uint8_t* p) {
  return (p[0] == 0 && p[1] == 0 && p[2] == 0) || (p[0] == 255 && p[1] == 255 && p[2] == 255);
}

}  // namespace

UnprintedPixels::UnprintedPixels(const JobSettings& settings) {
  const engine::SeparationSettings separation = engine::SeparationSettings::FromJob(settings);
  slotEnabled_ = separation.slotEnabled;
  for (int slot = 0; slot < kColourSlotCount; ++slot) {
    const COLORREF colour = separation.slotColour[static_cast<std::size_t>(slot)];
    // Blue, green, red: the order of the band's bytes.
    const int channel[3] = {static_cast<int>((colour >> 16) & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                            static_cast<int>(colour & 0xFF)};
    for (int k = 0; k < 3; ++k) {
      // An empty window (a negative tolerance) holds nothing.
      const std::int64_t low = std::max<std::int64_t>(0, channel[k] - separation.tolerance);
      const std::int64_t high = std::min<std::int64_t>(255, channel[k] + separation.tolerance);
      for (std::int64_t value = low; value <= high; ++value) {
        slotsHolding_[static_cast<std::size_t>(k)][static_cast<std::size_t>(value)] |= static_cast<std::uint8_t>(1u << slot);
      }
    }
  }
  corrected_ = separation.brightness != 0 || separation.contrast != 0;
  for (int value = 0; value < 256; ++value) {
    const auto index = static_cast<std::size_t>(value);
    brightened_[index] = static_cast<std::uint8_t>(separation.brightness != 0 ? engine::Brightened(value, separation.brightness) : value);
    contrasted_[index] = static_cast<std::uint8_t>(separation.contrast != 0 ? engine::Contrasted(value, separation.contrast) : value);
    level_[index] = static_cast<std::uint8_t>(engine::LevelOf(value));
  }
}

unsigned UnprintedPixels::KindOf(const std::uint8_t* pixel) const {
  unsigned kind = slotsHolding_[0][pixel[0]] & slotsHolding_[1][pixel[1]] & slotsHolding_[2][pixel[2]];
  std::uint8_t p[3] = {pixel[0], pixel[1], pixel[2]};
  if (corrected_ && !IsBlackOrWhite(p)) {
    for (std::uint8_t& channel : p) channel = brightened_[channel];
    if (!IsBlackOrWhite(p)) {
      for (std::uint8_t& channel : p) channel = contrasted_[channel];
    }
  }
  if (level_[static_cast<std::size_t>(engine::LuminanceOf(p[0], p[1], p[2]))] > 0) kind |= kHasGreyLevel;
  return kind;
}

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
    const std::uint8_t* row = rows + static_cast<std::ptrdiff_t>(pageRow - pageY) * stride;
    for (; x < width; x += kSampleStep) {
      const std::uint8_t* pixel = row + 3 * static_cast<std::ptrdiff_t>(x);
      if (std::min({pixel[0], pixel[1], pixel[2]}) > kDarkestWhite) continue;
      ++counts_[KindOf(pixel)];
    }
  }
}

bool UnprintedPixels::Prints(int drawType, unsigned kind) const {
  const DrawType* type = FindDrawType(drawType);
  if (type == nullptr) return false;
  // The Head 1+2 colour comes first whenever both heads print.
  if (type->usesBothHeads() && slotEnabled_[kBothHeadsSlot] && (kind & kMatchesSlot2)) return true;
  if (type->head1 == HeadPrint::Colour && slotEnabled_[kHead1Slot] && (kind & kMatchesSlot0)) return true;
  if (type->head2 == HeadPrint::Colour && slotEnabled_[kHead2Slot] && (kind & kMatchesSlot1)) return true;
  if (type->printsGreyscale() && (kind & kHasGreyLevel)) return true;
  // Every counted pixel is one the other-colours head prints.
  return type->head1 == HeadPrint::OtherColours || type->head2 == HeadPrint::OtherColours;
}

std::size_t UnprintedPixels::NonWhite() const {
  std::size_t total = 0;
  for (const std::size_t count : counts_) total += count;
  return total;
}

std::size_t UnprintedPixels::Unprinted(int drawType) const {
  std::size_t lost = 0;
  for (unsigned kind = 0; kind < kKinds; ++kind) {
    if (!Prints(drawType, kind)) lost += counts_[kind];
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
