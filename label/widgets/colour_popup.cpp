// The colour popup (155).
#include "label/widgets/colour_popup.h"

#include <QColorDialog>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/graphics/colour_value.h"
#include "label/properties/property_texts.h"
#include "label/widgets/colour_button.h"

namespace qv::image {
namespace {

// Lets the user pick a colour from a painted grid of cells or from the full colour dialog, and
// leaves the result in the caller's ColourChoice. Painting, hit testing and the placeholder
// widgets share cellRect(), so a change of layout there reaches them together. The pointer moves
// hot_, while selected_ is set once, from the colour the popup opened with. A press on a cell or
// OK in the colour dialog stores the colour and then accepts; the other ways out leave the choice
// as it was.
constexpr int kCell = 18;
constexpr int kGap = 3;
constexpr int kMargin = 6;
// Cells plus the gaps between them: 8 rows would give 8 * 18 + 7 * 3 = 165 pixels. The same length
// serves as the width, so the grid has to have as many columns as rows.
constexpr int kGrid = kPaletteRows * kCell + (kPaletteRows - 1) * kGap;
constexpr int kFrameWidth = 3;
constexpr int kDot = 4;

}  // namespace

CColorPopup::CColorPopup(ColourChoice& choice, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), choice_(choice), more_(new QPushButton(QString::fromUtf8(text::kMoreColours), this)) {
  setObjectName(QString::number(kColourPopupId));
  setAccessibleName(QString::fromUtf8(text::kColourPopupName));
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  more_->setObjectName(QString::number(kMoreColoursId));
  more_->setAutoDefault(false);
  auto* layout = new QVBoxLayout(this);
  // The top margin reserves the painted grid's height, which pushes the button below the cells.
  layout->setContentsMargins(kMargin, kMargin + kGrid + kMargin, kMargin, kMargin);
  layout->addWidget(more_);
  // The cells are painted by the popup; these placeholders carry their ids and places.
  for (int cell = 0; cell < kPaletteCells; ++cell) {
    auto* place = new QWidget(this);
    place->setObjectName(QString::number(kFirstCellId + cell));
    // Without this the placeholders would take the mouse events the popup needs for its own hit
    // testing.
    place->setAttribute(Qt::WA_TransparentForMouseEvents);
    place->setGeometry(cellRect(cell));
  }
  setFixedWidth(kGrid + 2 * kMargin);
  connect(more_, &QPushButton::clicked, this, &CColorPopup::moreColours);

  selected_ = PaletteCell(choice_.colour);
  // A colour outside the palette has no cell to mark, so the focus starts on the button for more
  // colours.
  if (selected_ < 0) {
    more_->setFocus();
  } else {
    setFocus();
  }
  move(choice_.buttonLeft, choice_.buttonBottom + 1);
}

QRect CColorPopup::cellRect(int cell) const {
  // Cells run down the columns. With 8 rows, cell 10 is column 1, row 2, at x = 6 + 21 = 27 and y
  // = 6 + 2 * 21 = 48.
  const int column = cell / kPaletteRows;
  const int row = cell % kPaletteRows;
  return {kMargin + column * (kCell + kGap), kMargin + row * (kCell + kGap), kCell, kCell};
}

int CColorPopup::cellAt(QPoint p) const {
  for (int cell = 0; cell < kPaletteCells; ++cell)
    if (cellRect(cell).contains(p)) return cell;
  // The gaps and margins belong to no cell.
  return -1;
}

void CColorPopup::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  p.fillRect(event->rect(), palette().window());
  p.setPen(palette().dark().color());
  p.setBrush(Qt::NoBrush);
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  for (int cell = 0; cell < kPaletteCells; ++cell) {
    const QRect r = cellRect(cell);
    // The test reaches one pixel further than the cell because the grey line lies there.
    if (!event->region().intersects(r.adjusted(-1, -1, 1, 1))) continue;
    // A grey line in the gap keeps the light cells apart from the ground.
    p.setPen(palette().mid().color());
    p.drawRect(r.adjusted(-1, -1, 0, 0));
    p.fillRect(r, graphics::QColorOfValue(PaletteColour(cell)));
    const QColor mark = graphics::QColorOfValue(CellMarkColour(cell));
    if (cell == hot_) {
      p.fillRect(r.left(), r.top(), r.width(), kFrameWidth, mark);
      // bottom() is the last row inside the cell, hence the +1: for rows 6 to 23 the bar covers 21
      // to 23.
      p.fillRect(r.left(), r.bottom() - kFrameWidth + 1, r.width(), kFrameWidth, mark);
      p.fillRect(r.left(), r.top(), kFrameWidth, r.height(), mark);
      p.fillRect(r.right() - kFrameWidth + 1, r.top(), kFrameWidth, r.height(), mark);
    }
    // In an 18-pixel cell the dot starts at 9 - 2 = 7 and covers 7 to 10, with 7 pixels free on
    // each side.
    if (cell == selected_) p.fillRect(r.left() + r.width() / 2 - 2, r.top() + r.height() / 2 - 2, kDot, kDot, mark);
  }
}

void CColorPopup::mouseMoveEvent(QMouseEvent* event) {
  const int cell = cellAt(event->position().toPoint());
  // Over a gap or outside the grid the last hot cell stays hot.
  if (cell < 0 || cell == hot_) return;
  // Only the cell left and the cell entered are drawn again.
  if (hot_ >= 0) update(cellRect(hot_));
  hot_ = cell;
  update(cellRect(hot_));
}

void CColorPopup::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const int cell = cellAt(event->position().toPoint());
  if (cell < 0) return;
  choice_.colour = PaletteColour(cell);
  accept();
}

void CColorPopup::moreColours() {
  QColorDialog dialog(graphics::QColorOfValue(choice_.colour), this);
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  // Cancelling the colour dialog closes the popup as well, with the choice untouched.
  if (dialog.exec() != QDialog::Accepted) {
    reject();
    return;
  }
  choice_.colour = graphics::ValueOfQColor(dialog.currentColor());
  accept();
}

}  // namespace qv::image
