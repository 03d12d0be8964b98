// The thin banner above the right pane: the current printer's name and what the pane shows,
// white on dark teal inside a light grey edge.
#pragma once

#include <QFont>
#include <QWidget>
#include <functional>

class CBarView : public QWidget {
  Q_OBJECT
 public:
  // text gives what the banner says each time it paints.
  CBarView(std::function<QString()> text, QWidget* parent);
  void setBannerFont(const QFont& font) {
    font_ = font;
    update();
  }
  QString text() const { return text_(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::function<QString()> text_;
  QFont font_;
};
