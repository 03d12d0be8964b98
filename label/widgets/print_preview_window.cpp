// The print preview.
#include "label/widgets/print_preview_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include "label/editing/editor_texts.h"

namespace qv::image {
namespace {

// Shows one printed label in a scroll area at three zoom steps and can go on to printing. Steps 0
// and 1 are worked out from the window's room, and step 2 shows one pixel per dot. The zoom
// buttons and resizing all lead to showPicture, which scales afresh from the full image, so
// repeated zooming loses no detail.
constexpr int kLargestZoomStep = 2;
QString Q(const char* text) { return QString::fromUtf8(text); }

}  // namespace

CPrintPreviewWindow::CPrintPreviewWindow(LabelPrinting& printing, PrintedLabel page, QWidget* parent)
    : QDialog(parent), printing_(printing), page_(std::move(page)) {
  setObjectName(kPreviewObjectName);
  setWindowTitle(Q(text::kPreviewTitle));
  auto* bar = new QHBoxLayout;
  auto button = [&](const char* name, const char* text) {
    auto* b = new QPushButton(Q(text));
    b->setObjectName(name);
    // Dialog buttons are auto-default otherwise, and Enter could then start a print.
    b->setAutoDefault(false);
    bar->addWidget(b);
    return b;
  };
  QPushButton* print = button("print", text::kPreviewPrint);
  QPushButton* zoomIn = button("zoomIn", text::kPreviewZoomIn);
  QPushButton* zoomOut = button("zoomOut", text::kPreviewZoomOut);
  QPushButton* close = button("close", text::kPreviewClose);
  bar->addStretch(1);
  connect(print, &QPushButton::clicked, this, [this] {
    // The preview closes first; the print dialog then gets the preview's parent, as this window is
    // going away.
    accept();
    printing_.print(parentWidget());
  });
  connect(zoomIn, &QPushButton::clicked, this, &CPrintPreviewWindow::zoomIn);
  connect(zoomOut, &QPushButton::clicked, this, &CPrintPreviewWindow::zoomOut);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  picture_ = new QLabel;
  picture_->setObjectName("picture");
  picture_->setAccessibleName(Q(text::kPreviewPicture));
  picture_->setAlignment(Qt::AlignCenter);
  scroll_ = new QScrollArea;
  scroll_->setWidget(picture_);
  scroll_->setWidgetResizable(true);
  scroll_->setAlignment(Qt::AlignCenter);
  scroll_->setBackgroundRole(QPalette::Dark);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(scroll_, 1);
  // Resizing can call showPicture, so the label and scroll area must exist by now.
  resize(520, 640);
  showPicture();
}

void CPrintPreviewWindow::zoomIn() {
  // At the largest step a further click changes nothing.
  zoom_ = std::min(zoom_ + 1, kLargestZoomStep);
  showPicture();
}

void CPrintPreviewWindow::zoomOut() {
  zoom_ = std::max(zoom_ - 1, 0);
  showPicture();
}

void CPrintPreviewWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  showPicture();
}

void CPrintPreviewWindow::showPicture() {
  const QImage& image = page_.picture;
  if (image.isNull()) return;
  QSize size = image.size();
  if (zoom_ < kLargestZoomStep) {
    // This size does not depend on whether scroll bars are showing, so the fit cannot flip back
    // and forth as they come and go.
    const QSize room = scroll_->maximumViewportSize() - QSize(16, 16);  // as if without scroll bars
    // A 1200 by 2400 image in a 516 by 616 viewport has room 500 by 600: step 0 gives 300 by 600,
    // step 1 600 by 1200.
    QSize fitted = image.size().scaled(room.expandedTo(QSize(16, 16)), Qt::KeepAspectRatio);
    if (zoom_ == 1) fitted *= 2;
    // A label smaller than the window is not enlarged: 400 by 300 dots would fit as 500 by 375 but
    // stays 400 by 300.
    size = fitted.boundedTo(image.size());
  }
  // Dots merge when shrunk: smooth scaling keeps thin lines visible.
  picture_->setPixmap(QPixmap::fromImage(image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

}  // namespace qv::image
