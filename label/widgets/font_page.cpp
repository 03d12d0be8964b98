// The font page (150).
#include "label/widgets/font_page.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/graphics/colour_value.h"
#include "label/object_painter.h"
#include "label/properties/property_texts.h"
#include "label/widgets/colour_button.h"
#include "label/widgets/property_fonts.h"

namespace qv::image {

// Edits the font and colour of one text object beside a live sample. initialise() loads the record
// into logic_ and fills the widgets from it; afterwards userChanged() copies the widgets back into
// logic_ and redraws the sample from the font it builds. The colour takes its own path, through
// the button's click. check() takes over the size text once more before judging it, and apply()
// writes to the document. When facesSource is empty the faces come from InstalledFaces().
std::function<std::vector<std::string>()> CSetFont::facesSource;

// Keeps a reference to the screen metrics, which must outlive the widget. Later changes of zoom or
// resolution therefore show at the next repaint.
FontSample::FontSample(const ScreenMetrics& screen, QWidget* parent) : QWidget(parent), screen_(screen) {
  setObjectName(QString::number(FontPageLogic::kSampleId));
  setAccessibleName(QString::fromUtf8(text::kPreviewName));
  setMinimumSize(260, 80);
}

void FontSample::display(const Font& font, std::uint32_t colour) {
  font_ = font;
  colour_ = colour;
  update();
}

QFont FontSample::sampleFont() const {
  // A cell height, not the character height the label image uses.
  const float cell = static_cast<float>(screen_.dpiY) / 72.0f * static_cast<float>(font_.height) * screen_.zoomY;
  // At 96 dpi and zoom 1 a 12-point font gives 96 / 72 * 12 = 16 pixels. A height of zero or less
  // has no such size, so the application font's height stands in.
  const int height = font_.height > 0 ? RoundHalfUp(cell) : QFontMetrics(QApplication::font()).height();
  // The size of 1 is only a placeholder, because WithCellHeight() fits the font to the height in
  // pixels.
  return WithCellHeight(FontOf(font_, 1), height);
}

void FontSample::paintEvent(QPaintEvent*) {
  constexpr qreal kMargin = 4;
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  const QFont font = sampleFont();
  const QString sample = QString::fromUtf8(text::kFontSample);
  // A sample wider or taller than the box is drawn smaller, whole, rather than cut at its sides.
  const QFontMetricsF metrics(font);
  const QRectF ink = metrics.boundingRect(sample);
  // Slanted or overhanging glyphs can put ink beyond the advance width, so the larger of the two
  // counts.
  const qreal width = std::max(metrics.horizontalAdvance(sample), ink.width());
  const qreal height = std::max(metrics.height(), ink.height());
  const QRectF room = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
  // The 1.0 keeps a small sample from being enlarged. In a 260 by 80 box the room is 252 by 72, so
  // a sample of 504 by 36 gets min(1, 0.5, 2) = 0.5.
  const qreal scale = std::min({1.0, room.width() / width, room.height() / height});
  // With the origin at the centre, scaling keeps the sample centred, and the text rectangle can
  // lie evenly round zero.
  p.translate(room.center());
  p.scale(scale, scale);
  p.setFont(font);
  p.setPen(graphics::QColorOfValue(colour_));
  p.setBackgroundMode(Qt::TransparentMode);
  p.drawText(QRectF(-width / 2, -height / 2, width, height), Qt::AlignCenter | Qt::TextSingleLine, sample);
}

CSetFont::CSetFont(PropertySheetContext& context, QWidget* parent)
    : PropertyPage(kFontPageId, text::kFontTitle, context, parent),
      face_(new QComboBox),
      size_(new QComboBox),
      colour_(new ColourButton),
      bold_(new QCheckBox(QString::fromUtf8(text::kBold))),
      italic_(new QCheckBox(QString::fromUtf8(text::kItalic))),
      underline_(new QCheckBox(QString::fromUtf8(text::kUnderline))),
      strikeOut_(new QCheckBox(QString::fromUtf8(text::kStrikeOut))),
      sample_(new FontSample(context.view.screen)) {
  auto* grid = new QGridLayout(this);
  auto* faceLabel = new QLabel(QString::fromUtf8(text::kFaceLabel));
  face_->setObjectName(QString::number(FontPageLogic::kFaceComboId));
  face_->setMinimumWidth(200);
  face_->setMaxVisibleItems(16);
  faceLabel->setBuddy(face_);
  auto* sizeLabel = new QLabel(QString::fromUtf8(text::kSizeLabel));
  size_->setObjectName(QString::number(FontPageLogic::kSizeComboId));
  size_->setEditable(true);
  // Enter in the size field would otherwise add the typed text to the list.
  size_->setInsertPolicy(QComboBox::NoInsert);
  size_->lineEdit()->setMaxLength(FontPageLogic::kMaxSizeChars);
  size_->setFixedWidth(72);
  sizeLabel->setBuddy(size_);
  auto* colourLabel = new QLabel(QString::fromUtf8(text::kColourLabel));
  colourLabel->setBuddy(colour_);
  colour_->setAccessibleName(colourLabel->text().remove('&'));
  auto* decoration = new QGroupBox(QString::fromUtf8(text::kDecorationGroup));
  auto* checks = new QGridLayout(decoration);
  const std::pair<QCheckBox*, int> boxes[] = {{bold_, FontPageLogic::kBoldId},
                                              {italic_, FontPageLogic::kItalicId},
                                              {underline_, FontPageLogic::kUnderlineId},
                                              {strikeOut_, FontPageLogic::kStrikeOutId}};
  int at = 0;
  for (auto [box, id] : boxes) {
    box->setObjectName(QString::number(id));
    // Two boxes to a row: bold and italic in row 0, underline and strike-out in row 1.
    checks->addWidget(box, at / 2, at % 2);
    ++at;
    connect(box, &QCheckBox::toggled, this, [this] { userChanged(); });
  }
  grid->addWidget(faceLabel, 0, 0);
  grid->addWidget(face_, 0, 1, 1, 2);
  grid->addWidget(sizeLabel, 1, 0);
  grid->addWidget(size_, 1, 1, Qt::AlignLeft);
  grid->addWidget(colourLabel, 2, 0);
  grid->addWidget(colour_, 2, 1, Qt::AlignLeft);
  grid->addWidget(decoration, 3, 0, 1, 3);
  grid->addWidget(sample_, 4, 0, 1, 3);
  grid->setColumnStretch(2, 1);

  connect(face_, &QComboBox::currentIndexChanged, this, [this] { userChanged(); });
  // The edit text changes both on typing and on a choice from the list, so one signal covers both.
  connect(size_, &QComboBox::editTextChanged, this, [this] { userChanged(); });
  connect(colour_, &QAbstractButton::clicked, this, [this] {
    if (!logic_) return;
    // Without a chosen colour nothing changes and the sheet is not told of a change.
    if (const auto chosen = chooseColour(*colour_, logic_->colour())) {
      logic_->setColour(*chosen);
      colour_->setFill(*chosen);
      showSample();
      emit changed();
    }
  });
}

void CSetFont::initialise() {
  // Filling the widgets fires the signals bound to userChanged(). Without this flag the first of
  // them would write half-filled widgets over the values just loaded into logic_.
  filling_ = true;
  logic_.emplace(context_.record(), facesSource ? facesSource() : InstalledFaces());
  for (const std::string& face : logic_->faces()) face_->addItem(QString::fromStdString(face));
  // An empty list has no valid index, so nothing is selected.
  face_->setCurrentIndex(logic_->faces().empty() ? -1 : logic_->faceIndex());
  for (int points : FontPageLogic::kSizes) size_->addItem(QString::number(points));
  // Must follow the addItem() calls: the first item added to an empty editable combo box becomes
  // current and puts its own text in the field.
  size_->setEditText(QString::fromStdString(logic_->sizeText()));
  bold_->setChecked(logic_->bold());
  italic_->setChecked(logic_->italic());
  underline_->setChecked(logic_->underline());
  strikeOut_->setChecked(logic_->strikeOut());
  colour_->setFill(logic_->colour());
  filling_ = false;
  showSample();
}

void CSetFont::userChanged() {
  // Ignores signals raised while initialise() fills the page. Otherwise all settings but the
  // colour are copied, whichever widget changed.
  if (filling_ || !logic_) return;
  logic_->chooseFace(face_->currentIndex());
  logic_->setSizeText(size_->currentText().toStdString());
  logic_->setBold(bold_->isChecked());
  logic_->setItalic(italic_->isChecked());
  logic_->setUnderline(underline_->isChecked());
  logic_->setStrikeOut(strikeOut_->isChecked());
  showSample();
  emit changed();
}

// Needs logic_ to be filled. The sample shows the font that build() makes from the current
// settings.
void CSetFont::showSample() { sample_->display(logic_->build(), logic_->colour()); }

std::optional<Refusal> CSetFont::check() const {
  // A page that was not initialised has nothing to refuse.
  if (!logic_) return std::nullopt;
  // The size is read from the field again, so the check judges what is shown now. This const
  // method can store it because logic_ is mutable.
  logic_->setSizeText(size_->currentText().toStdString());
  return logic_->check();
}

bool CSetFont::apply() {
  logic_->apply(context_.document(), context_.index);
  return true;
}

}  // namespace qv::image
