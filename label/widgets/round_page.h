// The round corner page (CRoundSet, 153 "角丸"): width and height of the corner ellipse of a
// rounded rectangle, in whole millimetres, with a picture (154) of what they measure.
#pragma once

#include <array>
#include <optional>

#include "label/properties/round_page_logic.h"
#include "label/widgets/property_page.h"

class QLineEdit;

namespace qv::image {

class UpDownControl;

// Picture 154: a rounded corner with its width and height marked.
QPixmap RoundCornerPicture();

class CRoundSet : public PropertyPage {
  Q_OBJECT
 public:
  explicit CRoundSet(PropertySheetContext& context, QWidget* parent = nullptr);

  std::optional<Refusal> check() const override;
  bool apply() override;

 protected:
  void initialise() override;

 private:
  void readEdits() const;

  mutable std::optional<RoundPageLogic> logic_;
  std::array<QLineEdit*, RoundPageLogic::kSizeCount> edits_{};
};

}  // namespace qv::image
