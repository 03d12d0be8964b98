// The brush page (CBrushSet, 152 "ﾌﾞﾗｼ"): fill colour or transparent, with a preview.
#pragma once

#include <optional>

#include "label/properties/brush_page_logic.h"
#include "label/widgets/property_page.h"

class QCheckBox;
class QLabel;

namespace qv::image {

class ColourButton;

// The brush preview (1077): the fill colour, or "透明" on grey.
class BrushPreview : public QWidget {
  Q_OBJECT
 public:
  explicit BrushPreview(QWidget* parent = nullptr);
  void display(bool transparent, std::uint32_t colour);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool transparent_ = true;
  std::uint32_t colour_ = 0xffffff;
};

class CBrushSet : public PropertyPage {
  Q_OBJECT
 public:
  explicit CBrushSet(PropertySheetContext& context, QWidget* parent = nullptr);

  bool apply() override;

 protected:
  void initialise() override;

 private:
  void showState();

  std::optional<BrushPageLogic> logic_;
  QCheckBox* transparent_;
  QLabel* colourLabel_;
  ColourButton* colour_;
  BrushPreview* preview_;
};

}  // namespace qv::image
