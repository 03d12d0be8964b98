// The font page (CSetFont, 150 "ﾌｫﾝﾄ"): face, size, decorations and colour of a text object,
// with a sample in the chosen font.
#pragma once

#include <functional>
#include <optional>

#include "label/properties/font_page_logic.h"
#include "label/widgets/property_page.h"

class QCheckBox;
class QComboBox;

namespace qv::image {

class ColourButton;

// The sample (1075): "ABCabcあいう" centred in the font and colour the page would store.
class FontSample : public QWidget {
  Q_OBJECT
 public:
  FontSample(const ScreenMetrics& screen, QWidget* parent = nullptr);
  void display(const Font& font, std::uint32_t colour);
  // The font the sample is drawn in.
  QFont sampleFont() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const ScreenMetrics& screen_;
  Font font_;
  std::uint32_t colour_ = 0;
};

class CSetFont : public PropertyPage {
  Q_OBJECT
 public:
  // faces: the families offered; InstalledFaces() when none are given.
  explicit CSetFont(PropertySheetContext& context, QWidget* parent = nullptr);

  std::optional<Refusal> check() const override;
  bool apply() override;

  // Tests give the installed faces; the page asks the font database otherwise.
  static std::function<std::vector<std::string>()> facesSource;

 protected:
  void initialise() override;

 private:
  void showSample();
  void userChanged();

  mutable std::optional<FontPageLogic> logic_;
  bool filling_ = false;
  QComboBox* face_;
  QComboBox* size_;
  ColourButton* colour_;
  QCheckBox* bold_;
  QCheckBox* italic_;
  QCheckBox* underline_;
  QCheckBox* strikeOut_;
  FontSample* sample_;
};

}  // namespace qv::image
