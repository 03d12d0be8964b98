// The frame inside the right pane: holds the image edit view and the paper list view and shows
// one of them at a time.
#pragma once

#include <QStackedWidget>

class CRightPaneFrame : public QStackedWidget {
  Q_OBJECT
 public:
  static constexpr int kPaperList = 1;
  static constexpr int kImageView = 2;

  // The image view is the shown one after creation; the list is hidden.
  CRightPaneFrame(QWidget* imageView, QWidget* paperList, QWidget* parent);
  // Shows the view of type (kPaperList or kImageView); false when it already was shown.
  bool showView(int type);
  int viewType() const { return type_; }

 private:
  QWidget* image_;
  QWidget* list_;
  int type_ = kImageView;
};
