// Switching the right pane's views.
#include "tool/app/right_pane_frame.h"

// Stacks the two views and switches between them, returning false when the view asked for is
// already in front.
CRightPaneFrame::CRightPaneFrame(QWidget* imageView, QWidget* paperList, QWidget* parent)
    : QStackedWidget(parent), image_(imageView), list_(paperList) {
  setObjectName(QStringLiteral("CRightPaneFrame"));
  addWidget(image_);
  addWidget(list_);
  setCurrentWidget(image_);
}

bool CRightPaneFrame::showView(int type) {
  // A type other than kPaperList selects the image view.
  QWidget* target = type == kPaperList ? list_ : image_;
  if (currentWidget() == target) return false;
  setCurrentWidget(target);
  type_ = type;
  return true;
}
