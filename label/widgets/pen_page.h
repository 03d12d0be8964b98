// The pen page (CPenSet, 151 "ﾍﾟﾝ"): line style, colour and width of a line or shape.
#pragma once

#include <optional>

#include "label/properties/pen_page_logic.h"
#include "label/widgets/property_page.h"

class QLabel;
class QLineEdit;

namespace qv::image {

class CLineStyleCombo;
class ColourButton;
class UpDownControl;

class CPenSet : public PropertyPage {
  Q_OBJECT
 public:
  explicit CPenSet(PropertySheetContext& context, QWidget* parent = nullptr);

  std::optional<Refusal> check() const override;
  bool apply() override;

 protected:
  void initialise() override;

 private:
  void showWidth();

  mutable std::optional<PenPageLogic> logic_;
  CLineStyleCombo* style_;
  ColourButton* colour_;
  QLabel* widthLabel_;
  QLineEdit* width_;
  UpDownControl* upDown_;
};

}  // namespace qv::image
