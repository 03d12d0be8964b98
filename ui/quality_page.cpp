// The print quality page's values.
#include "ui/quality_page.h"

#include <algorithm>

#include "ui/sheet_state.h"
#include "ui/strings.h"

namespace qv::ui {
namespace {

// Keeps the print quality choices as list rows and slider positions between the job settings and
// the controls. One table ties each combo to its strings, its row count and its settings field,
// and a table position is also the index into rows_. fill brings stored values into range, the
// control changes keep them there, and store writes them back.
struct Combo {
  int id;
  int firstString;
  int rowCount;
  LONG PrivateSettings::*field;
};

// Entry order must match rows_, and the row count must match the consecutive strings from the
// first one. A fifth entry would also need a larger rows_ and the loops' limit of 4 raised.
constexpr Combo kCombos[] = {
    {kControlQuality, kStringQualityFirst, 2, &PrivateSettings::quality},
    {kControlRibbonSave, kStringRibbonSaveFirst, 4, &PrivateSettings::ribbonSave},
    {kControlHalftone, kStringHalftoneFirst, 2, &PrivateSettings::halftone},
    {kControlTransfer, kStringTransferFirst, 2, &PrivateSettings::transfer},
};

int IndexOf(int comboId) {
  for (int i = 0; i < 4; ++i)
    if (kCombos[i].id == comboId) return i;
  return -1;
}

int Clamp(LONG value, int low, int high) { return static_cast<int>(std::clamp<LONG>(value, low, high)); }

}  // namespace

const std::vector<int>& QualityPage::ComboIds() {
  static const std::vector<int> ids = {kControlQuality, kControlRibbonSave, kControlHalftone, kControlTransfer};
  return ids;
}

std::vector<std::u16string_view> QualityPage::Rows(int comboId) {
  std::vector<std::u16string_view> rows;
  const int i = IndexOf(comboId);
  if (i < 0) return rows;
  for (int r = 0; r < kCombos[i].rowCount; ++r) rows.push_back(LoadUiString(kCombos[i].firstString + r));
  return rows;
}

void QualityPage::fill() {
  const auto& p = state_.jobSettings.priv;
  // A stored value outside the list selects the nearest end: 7 in a four-row combo becomes row 3,
  // and store then writes 3 back.
  for (int i = 0; i < 4; ++i) rows_[i] = Clamp(p.*kCombos[i].field, 0, kCombos[i].rowCount - 1);
  brightness_ = Clamp(p.brightness, kCorrectionMin, kCorrectionMax);
  contrast_ = Clamp(p.contrast, kCorrectionMin, kCorrectionMax);
}

void QualityPage::store() {
  auto& p = state_.jobSettings.priv;
  for (int i = 0; i < 4; ++i) p.*kCombos[i].field = rows_[i];
  p.brightness = brightness_;
  p.contrast = contrast_;
}

int QualityPage::row(int comboId) const {
  const int i = IndexOf(comboId);
  // An unknown combo gives 0, the same as a combo on its first row.
  return i < 0 ? 0 : rows_[i];
}

bool QualityPage::chooseRow(int comboId, int row) {
  const int i = IndexOf(comboId);
  if (i < 0 || row < 0 || row >= kCombos[i].rowCount) return false;
  rows_[i] = row;
  return true;
}

bool QualityPage::moveBrightness(int position) {
  // Positions past the ends are held rather than refused: 130 becomes 100.
  brightness_ = std::clamp(position, kCorrectionMin, kCorrectionMax);
  return true;
}

bool QualityPage::moveContrast(int position) {
  contrast_ = std::clamp(position, kCorrectionMin, kCorrectionMax);
  return true;
}

}  // namespace qv::ui
