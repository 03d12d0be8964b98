// The edit view on one known paper, in its host window, with helpers to drag the mouse and to
// answer the modal dialogs it opens.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "platform/codepage/codepage.h"
#include "label/image_document.h"
#include "label/widgets/image_edit_view.h"
#include "label/widgets/image_view_host.h"
#include "papers/paper_tool.h"
#include "papers/tests/recording_message_box.h"

namespace qv::image::testing {

// Runs action on the first modal widget that matches, once it opens.
inline void WhenModalOpens(std::function<bool(QWidget*)> matches, std::function<void(QWidget*)> action) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, matches, action] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !matches(modal)) return;
    timer->stop();
    timer->deleteLater();
    action(modal);
  });
  timer->start();
}

// A 54 × 86 mm card with 2 mm margins round it, portrait.
inline PaperRecord CardPaper() {
  PaperRecord paper{};
  paper.recordSize = sizeof(PaperRecord);
  paper.setName(u"カード");
  paper.width = 54000;
  paper.length = 86000;
  paper.topMargin = paper.bottomMargin = paper.leftMargin = paper.rightMargin = 2;
  return paper;
}

class ViewTest : public ::testing::Test {
 protected:
  ViewTest() : tool_(box_) {
    tool_.replacePrinters({{"ZAM QV-620", papers::HeadForm::TwoHead}});
    tool_.replacePapers({{CardPaper(), WideToAnsi(CardPaper().nameString())}});
    document_ = std::make_unique<CQV620PAPDoc>(tool_, box_);
    host_ = std::make_unique<ImageViewHost>(*document_, box_);
    host_->resize(400, 500);
    host_->show();
    view_ = host_->view();
    QApplication::processEvents();
  }

  CQV620PAPDoc& doc() { return *document_; }
  ImageViewState& viewState() { return view_->viewState(); }

  void drag(QPoint from, QPoint to) {
    QTest::mousePress(view_, Qt::LeftButton, {}, from);
    QTest::mouseMove(view_, (from + to) / 2);
    QTest::mouseMove(view_, to);
    QTest::mouseRelease(view_, Qt::LeftButton, {}, to);
  }
  void click(QPoint at) { QTest::mouseClick(view_, Qt::LeftButton, {}, at); }
  // Draws a shape with its tool command.
  int drawWith(int toolCommand, QPoint from, QPoint to) {
    EXPECT_TRUE(host_->route(toolCommand));
    drag(from, to);
    return viewState().selection;
  }
  // Page point at a distance in tenths of a millimetre from the paper's corner.
  QPoint pagePoint(int tenthsX, int tenthsY) const {
    const Rect page = view_->viewState().placement.page;
    return {PositionToViewEdge(tenthsX, view_->viewState().screen.dpiX, view_->viewState().screen.zoomX, page.left),
            PositionToViewEdge(tenthsY, view_->viewState().screen.dpiY, view_->viewState().screen.zoomY, page.top)};
  }

  papers::testing::RecordingMessageBox box_;
  papers::PaperTool tool_;
  std::unique_ptr<CQV620PAPDoc> document_;
  std::unique_ptr<ImageViewHost> host_;
  CQV620PAPView* view_ = nullptr;
};

}  // namespace qv::image::testing
