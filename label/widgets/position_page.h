// The position page (CPosSet, 149 "座標"): start and end of the object in millimetres.
#pragma once

#include <array>
#include <optional>

#include "label/properties/position_page_logic.h"
#include "label/widgets/property_page.h"

class QLineEdit;

namespace qv::image {

class UpDownControl;

class CPosSet : public PropertyPage {
  Q_OBJECT
 public:
  explicit CPosSet(PropertySheetContext& context, QWidget* parent = nullptr);

  std::optional<Refusal> check() const override;
  bool apply() override;

 protected:
  void initialise() override;

 private:
  void showTexts();
  // What the edits hold now, also where a program rather than the keyboard set them.
  void readEdits() const;

  mutable std::optional<PositionPageLogic> logic_;
  std::array<QLineEdit*, PositionPageLogic::kEdgeCount> edits_{};
  std::array<UpDownControl*, PositionPageLogic::kEdgeCount> upDowns_{};
};

}  // namespace qv::image
