// The round corner page (153).
#include "label/widgets/round_page.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

#include "label/editing/editor_texts.h"
#include "label/properties/property_texts.h"
#include "label/widgets/up_down_control.h"

namespace qv::image {
namespace {
using Logic = RoundPageLogic;

// An arrow with heads at both ends.
void Measure(QPainter& p, QPoint from, QPoint to) {
  p.drawLine(from, to);
  const bool horizontal = from.y() == to.y();
  // sign turns each head's strokes back along the line, so from must be the left or upper end.
  // From {20, 12} to {76, 12} the strokes end at x 24 and x 72.
  for (const auto& [tip, sign] : {std::pair{from, 1}, std::pair{to, -1}}) {
    if (horizontal) {
      p.drawLine(tip, tip + QPoint(4 * sign, -3));
      p.drawLine(tip, tip + QPoint(4 * sign, 3));
    } else {
      p.drawLine(tip, tip + QPoint(-3, 4 * sign));
      p.drawLine(tip, tip + QPoint(3, 4 * sign));
    }
  }
}

}  // namespace

QPixmap RoundCornerPicture() {
  QPixmap picture(120, 90);
  picture.fill(Qt::white);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  // The top-left corner of a rounded rectangle with its ellipse dotted in.
  const QRectF ellipse(20, 24, 56, 40);
  QPainterPath outline;
  outline.moveTo(20, 88);
  outline.lineTo(20, 44);
  // Starts at 180 degrees, the ellipse's leftmost point (20, 44) where the line above ended. The
  // negative sweep runs clockwise to its top (48, 24), where the last line takes over.
  outline.arcTo(ellipse, 180, -90);
  outline.lineTo(118, 24);
  p.setPen(QPen(Qt::black, 2));
  p.drawPath(outline);
  p.setPen(QPen(Qt::gray, 1, Qt::DotLine));
  p.drawEllipse(ellipse);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(Qt::blue, 1));
  // Both arrows span the ellipse exactly: x 20 to 76 is its width of 56, y 24 to 64 its height of
  // 40.
  Measure(p, {20, 12}, {76, 12});  // width
  Measure(p, {8, 24}, {8, 64});    // height
  return picture;
}

CRoundSet::CRoundSet(PropertySheetContext& context, QWidget* parent) : PropertyPage(kRoundPageId, text::kRoundTitle, context, parent) {
  auto* grid = new QGridLayout(this);
  const std::array<const char*, Logic::kSizeCount> labels = {text::kCornerWidthLabel, text::kCornerHeightLabel};
  for (int s = 0; s < Logic::kSizeCount; ++s) {
    const auto size = static_cast<Logic::Size>(s);
    auto* label = new QLabel(QString::fromUtf8(labels[s]));
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::number(Logic::kEditIds[s]));
    edit->setMaxLength(Logic::kMaxChars);
    edit->setFixedWidth(40);
    label->setBuddy(edit);
    auto* upDown = new UpDownControl;
    upDown->setObjectName(QString::number(Logic::kUpDownIds[s]));
    upDown->setAccessibleName(label->text().remove('&'));
    grid->addWidget(label, s, 0);
    grid->addWidget(edit, s, 1);
    grid->addWidget(upDown, s, 2);
    grid->addWidget(new QLabel(QString::fromUtf8(text::kMillimetres)), s, 3);
    edits_[s] = edit;
    // textEdited reports the user's typing only, so the setText calls in initialise() and in the
    // arrow handler do not come back through here.
    connect(edit, &QLineEdit::textEdited, this, [this, size](const QString& typed) {
      if (!logic_) return;
      logic_->typed(size, typed.toStdString());
      emit changed();
    });
    connect(upDown, &UpDownControl::stepped, this, [this, size, edit](int step) {
      if (!logic_) return;
      // Brings the logic up to date with both edits first, so the step starts from the text on
      // screen.
      readEdits();
      logic_->stepped(size, step);
      edit->setText(QString::fromStdString(logic_->text(size)));
      emit changed();
    });
  }
  auto* picture = new QLabel;
  picture->setObjectName(QString::number(Logic::kPictureId));
  picture->setAccessibleName(QString::fromUtf8(text::kCornerPictureName));
  picture->setPixmap(RoundCornerPicture());
  grid->addWidget(picture, 0, 4, 3, 1, Qt::AlignTop);
  grid->setColumnStretch(5, 1);
  grid->setRowStretch(2, 1);
}

void CRoundSet::initialise() {
  // Until this runs logic_ is empty, which is why the handlers and check() test it first.
  logic_.emplace(context_.record());
  for (int s = 0; s < Logic::kSizeCount; ++s) edits_[s]->setText(QString::fromStdString(logic_->text(static_cast<Logic::Size>(s))));
}

void CRoundSet::readEdits() const {
  for (int s = 0; s < Logic::kSizeCount; ++s) {
    const auto size = static_cast<Logic::Size>(s);
    const std::string shown = edits_[s]->text().toStdString();
    // Only text that differs from the logic's own counts as typed; an untouched edit leaves its
    // value alone.
    if (shown != logic_->text(size)) logic_->typed(size, shown);
  }
}

std::optional<Refusal> CRoundSet::check() const {
  if (!logic_) return std::nullopt;
  // Changes logic_ although check() is const, which is why that member is mutable.
  readEdits();
  return logic_->check();
}

bool CRoundSet::apply() {
  // Writes what the logic holds without reading the edits again. It needs a page that has been
  // initialised, as logic_ is used here without a test.
  logic_->apply(context_.document(), context_.index);
  return true;
}

}  // namespace qv::image
