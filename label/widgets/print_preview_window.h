// The print preview: the label as the printer prints it, each head's dots in its head colour,
// with zoom, and printing from there.
#pragma once

#include <QDialog>

#include "label/widgets/label_printing.h"

class QLabel;
class QScrollArea;

namespace qv::image {

inline constexpr char kPreviewObjectName[] = "PrintPreview";

class CPrintPreviewWindow : public QDialog {
  Q_OBJECT
 public:
  CPrintPreviewWindow(LabelPrinting& printing, PrintedLabel page, QWidget* parent = nullptr);

  // Zoom steps: 0 the whole label fits the window, then twice that, then one dot per pixel.
  int zoomStep() const { return zoom_; }
  void zoomIn();
  void zoomOut();
  const PrintedLabel& page() const { return page_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void showPicture();

  LabelPrinting& printing_;
  PrintedLabel page_;
  QScrollArea* scroll_ = nullptr;
  QLabel* picture_ = nullptr;
  int zoom_ = 0;
};

}  // namespace qv::image
