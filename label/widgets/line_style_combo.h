// The pen page's line-style combo (CLineStyleCombo, 1000): six owner-drawn items, each its label
// and, but for "透明", a sample line in its style.
#pragma once

#include <QComboBox>

namespace qv::image {

inline constexpr int kLineStyleItemHeight = 20;
inline constexpr int kSampleLineStart = 65;  // from the item's left edge

// Draws item index into r: white ground, the label, the sample line; a black frame round it
// when focused.
void PaintLineStyleItem(QPainter& painter, const QRect& r, int index, bool focused, const QFont& font);

class CLineStyleCombo : public QComboBox {
  Q_OBJECT
 public:
  explicit CLineStyleCombo(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace qv::image
