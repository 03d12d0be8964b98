// The edit view against the printed page: a label opened while another paper is selected shows
// its texts where, how big and how heavy the printer prints them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>

#include <memory>

#include "label/image_document.h"
#include "label/object_painter.h"
#include "label/widgets/image_edit_view.h"
#include "label/widgets/image_view_host.h"
#include "label/widgets/tests/widget_environment.h"
#include "papers/paper_tool.h"
#include "papers/tests/recording_message_box.h"
#include "platform/codepage/codepage.h"
#include "platform/testing/temp_store.h"

namespace qv::image {
namespace {

// The dark pixels of an area: their bounds, and how much of the bounds they cover.
struct Ink {
  QRect bounds;
  double cover = 0;
};

Ink InkIn(const QImage& picture, const QRect& area) {
  Ink ink;
  long dark = 0;
  const QRect inside = area & picture.rect();
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x)
      if (qGray(picture.pixel(x, y)) < 128) {
        ink.bounds |= QRect(x, y, 1, 1);
        ++dark;
      }
  if (!ink.bounds.isEmpty()) ink.cover = static_cast<double>(dark) / (ink.bounds.width() * ink.bounds.height());
  return ink;
}

class ViewMatchesPrint : public ::testing::Test {
 protected:
  ViewMatchesPrint() : tool_(box_) {
    tool_.builtInWhenUnstored = true;
    ready_ = tool_.enumeratePrinters("ZAM QV-620") && tool_.loadPapers(false);
  }

  // Opens the file with the paper chosen selected in a view of that size, as the tool does.
  void OpenWhile(int selectedPaper, const char* file, QSize size) {
    tool_.setCurrentPaper(selectedPaper);
    host_.reset();
    document_ = std::make_unique<CQV620PAPDoc>(tool_, box_);
    host_ = std::make_unique<ImageViewHost>(*document_, box_);
    host_->resize(size);
    host_->show();
    QApplication::processEvents();
    ASSERT_EQ(document_->open((qv::testing::SourceDirectory() / "data" / file).string()), OpenResult::Loaded);
    host_->view()->layOutAgain();
    QApplication::processEvents();
  }

  // The paper as the printer prints it, one pixel a dot from the paper's corner.
  QImage PrintedPaper() const {
    const PageExtents extents = document_->extents();
    QImage paper(PaperDots(extents.horizontal), PaperDots(extents.vertical), QImage::Format_RGB32);
    paper.fill(Qt::white);
    QPainter painter(&paper);
    const PrintOffsets offsets = document_->printOffsets();
    painter.translate(offsets.x, offsets.y);
    DrawForPrinter(painter, *document_);
    return paper;
  }

  qv::testing::TempStore store_;
  papers::testing::RecordingMessageBox box_;
  papers::PaperTool tool_;
  bool ready_ = false;
  std::unique_ptr<CQV620PAPDoc> document_;
  std::unique_ptr<ImageViewHost> host_;
};

TEST_F(ViewMatchesPrint, TextsShowWhereAndAsHeavyAsTheyPrint) {
  ASSERT_TRUE(ready_);
  ASSERT_EQ(AnsiToWide(tool_.paper(3).name), u"はがき(100 x 148)");
  for (const QSize size : {QSize(400, 500), QSize(700, 560)}) {
    SCOPED_TRACE(size.width());
    OpenWhile(3, "name_card.lim", size);
    ASSERT_EQ(tool_.currentPaper(), 0);  // 名刺４号, the label's paper
    const QImage view = host_->view()->grab().toImage();
    testing::SavePicture(*host_->view(), size.width() == 400 ? "name_card_view" : "name_card_view_wide");
    const QImage paper = PrintedPaper();
    const PagePlacement& placement = host_->view()->viewState().placement;
    const float scale = placement.scale;
    const QPoint origin(placement.page.left, placement.page.top);
    // The texts {company}, {name} 様 (16 points, weight 700: the installed face has no bold) and
    // {title}; the one below overlaps a bar.
    for (const int index : {4, 5, 6}) {
      SCOPED_TRACE(index);
      const Rect dots = PositionToPrinter(document_->object(index).record.position(), {});
      const QRect printedArea(dots.left, dots.top, dots.width(), dots.height());
      const Ink printed = InkIn(paper, printedArea);
      ASSERT_FALSE(printed.bounds.isEmpty());
      const QRect viewArea(origin + (QPointF(printedArea.topLeft()) * scale).toPoint(), (QSizeF(printedArea.size()) * scale).toSize());
      const Ink shown = InkIn(view, viewArea.adjusted(-3, -3, 3, 3));
      ASSERT_FALSE(shown.bounds.isEmpty());
      // Within three view pixels (hinting, smoothing) of the printed text's place and size, scaled
      // to the view.
      const QRectF expected(QPointF(origin) + QPointF(printed.bounds.topLeft()) * scale, QSizeF(printed.bounds.size()) * scale);
      EXPECT_NEAR(shown.bounds.left(), expected.left(), 3);
      EXPECT_NEAR(shown.bounds.top(), expected.top(), 3);
      EXPECT_NEAR(shown.bounds.width(), expected.width(), 3 + expected.width() * 0.04);
      EXPECT_NEAR(shown.bounds.height(), expected.height(), 3);
      // Stroke weight: a made-up bold covers half as much again as the face's own strokes.
      EXPECT_NEAR(shown.cover / printed.cover, 1.0, 0.25) << shown.cover << " against " << printed.cover;
    }
  }
}

}  // namespace
}  // namespace qv::image
