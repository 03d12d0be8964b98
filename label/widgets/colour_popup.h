// The colour popup (CColorPopup, 155): the 64-colour palette under the colour button, a hot
// cell following the pointer, the current colour's cell marked, and "その他の色(&A)..." for
// the standard colour dialog.
#pragma once

#include <QDialog>

#include "label/properties/colour_palette.h"

class QPushButton;

namespace qv::image {

class CColorPopup : public QDialog {
  Q_OBJECT
 public:
  // Opens on choice.colour, placed under choice's button rectangle; OK leaves the chosen
  // colour in choice.
  explicit CColorPopup(ColourChoice& choice, QWidget* parent = nullptr);

  int selectedCell() const { return selected_; }
  int hotCell() const { return hot_; }
  // Cell i in popup coordinates.
  QRect cellRect(int cell) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  int cellAt(QPoint p) const;
  void moreColours();

  ColourChoice& choice_;
  QPushButton* more_;
  int selected_ = -1;
  int hot_ = -1;
};

}  // namespace qv::image
