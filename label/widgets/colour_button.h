// The pages' colour button (control 1076): its pictures "COLBTNU", "COLBTND", "COLBTNF" and
// "COLBTNX" (up, down, focused, disabled), with the page's colour filled inside them.
#pragma once

#include <QAbstractButton>
#include <QPixmap>

#include <cstdint>
#include <optional>

namespace qv::image {

inline constexpr int kColourButtonId = 1076;

// One of the button's pictures at that size; a null pixmap for another name.
QPixmap ColourButtonPicture(const char* name, QSize size);

class ColourButton : public QAbstractButton {
  Q_OBJECT
 public:
  explicit ColourButton(QWidget* parent = nullptr);

  // The colour filled 4 pixels inside the picture; none leaves the picture bare.
  void setFill(std::optional<std::uint32_t> colour);
  std::optional<std::uint32_t> fill() const { return fill_; }
  // The picture shown now.
  const char* pictureName() const;

  QSize sizeHint() const override { return {48, 24}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::optional<std::uint32_t> fill_;
};

}  // namespace qv::image
