// A colour box of the colour page: a sunken frame whose inside shows one colour.
#pragma once

#include <QColor>
#include <QFrame>

namespace qv::ui {

class ColourBox : public QFrame {
  Q_OBJECT
  // What the box shows, readable by tests through the object name.
  Q_PROPERTY(QColor fillColour READ fillColour)

 public:
  explicit ColourBox(QWidget* parent = nullptr);
  QColor fillColour() const { return fill_; }
  void setFillColour(const QColor& colour);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor fill_;
};

}  // namespace qv::ui
