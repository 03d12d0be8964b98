// The print quality page (dialog 315) without its window: four print modes and the brightness
// and contrast, shown from and stored into the job settings.
#pragma once

#include <string_view>
#include <vector>

#include "platform/base/wintypes.h"

namespace qv::ui {

struct SheetState;

inline constexpr int kControlQuality = 4055;
inline constexpr int kControlRibbonSave = 4056;
inline constexpr int kControlHalftone = 4057;
inline constexpr int kControlTransfer = 4058;
inline constexpr int kControlBrightness = 3020;
inline constexpr int kControlContrast = 3023;
inline constexpr int kControlBrightnessValue = 4071;
inline constexpr int kControlContrastValue = 4072;

inline constexpr int kCorrectionMin = -100;
inline constexpr int kCorrectionMax = 100;
inline constexpr int kCorrectionLineStep = 1;
inline constexpr int kCorrectionPageStep = 10;

class QualityPage {
 public:
  explicit QualityPage(SheetState& state) : state_(state) {}

  // The combo ids in the page's order.
  static const std::vector<int>& ComboIds();
  static std::vector<std::u16string_view> Rows(int comboId);

  // PSN_SETACTIVE: the selected rows and track-bar positions from the job settings.
  void fill();
  // PSN_KILLACTIVE: into the job settings.
  void store();

  int row(int comboId) const;
  int brightness() const { return brightness_; }
  int contrast() const { return contrast_; }

  // Control changes; each returns whether the sheet is to be told of a change.
  bool chooseRow(int comboId, int row);
  bool moveBrightness(int position);
  bool moveContrast(int position);

 private:
  SheetState& state_;
  int rows_[4] = {0, 0, 0, 0};
  int brightness_ = 0;
  int contrast_ = 0;
};

}  // namespace qv::ui
