// Conversions between dots (600 dpi) and tenths of a millimetre used by the printer commands.
#pragma once

#include <cmath>
#include <cstdint>

namespace qv::engine {

// The printer's own single-precision factors; products are formed in double precision.
inline constexpr float kDotsToTenths = 0.42372882f;
inline constexpr float kTenthsToDots = 2.36f;       // raster positions
inline constexpr float kTenthsToDotsArea = 2.362f;  // the area block

inline std::int64_t ScaleRounded(std::int64_t value, float factor) {
  return static_cast<std::int64_t>(std::trunc(static_cast<double>(value) * static_cast<double>(factor) + 0.5));
}
inline std::int64_t DotsToTenths(std::int64_t dots) { return ScaleRounded(dots, kDotsToTenths); }
inline std::int64_t TenthsToDots(std::int64_t tenths) { return ScaleRounded(tenths, kTenthsToDots); }
inline std::int64_t TenthsToAreaDots(std::int64_t tenths) { return ScaleRounded(tenths, kTenthsToDotsArea); }

// A row (or column) is position-exact when its position in tenths of a millimetre converts back
// to the same dot.
inline bool IsPositionExact(std::int64_t dot) { return TenthsToDots(DotsToTenths(dot)) == dot; }

// Micrometres to pixels, rounded to nearest with halves away from zero (MulDiv semantics).
inline std::int32_t MicronsToPixels(std::int64_t microns, std::int64_t dpi) {
  const std::int64_t product = microns * dpi;
  const std::int64_t half = 25400 / 2;
  return static_cast<std::int32_t>(product >= 0 ? (product + half) / 25400 : -((-product + half) / 25400));
}

}  // namespace qv::engine
