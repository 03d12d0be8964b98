// Working values of the corner-mark dialog: six dimensions with their edits and up-downs, the
// draw method and which controls it enables, and the checks run when the dialog is accepted.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace qv::image {

// The document's corner-mark settings, dimensions in the document's order: horizontal line
// width, vertical line width, horizontal distance, vertical distance, horizontal length,
// vertical length (millimetres).
struct CornerMarkSettings {
  std::array<float, 6> dimensions{0.1f, 0.1f, 10.0f, 10.0f, 10.0f, 10.0f};
  int drawMethod = 1;  // 0 cross marks at the corners, 1 rectangle along the paper edge
};

inline constexpr int kCornerMarkDialogId = 160;
inline constexpr int kDrawMethodComboId = 1000;
inline constexpr int kLineWidthLabelId = 1070;

class CornerMarkDialogLogic {
 public:
  // Rows in the dialog's order.
  enum Row { DistanceX,
             DistanceY,
             LengthH,
             LengthV,
             WidthH,
             WidthV,
             kRowCount };

  struct RowSpec {
    int editId;
    int upDownId;
    int documentIndex;          // into CornerMarkSettings::dimensions
    float low, high;            // typed values are clamped to this; OK checks it
    int upDownLow, upDownHigh;  // tenths of a millimetre
    int maxChars;
  };
  static const std::array<RowSpec, kRowCount>& Rows();

  explicit CornerMarkDialogLogic(const CornerMarkSettings& settings);

  float value(Row row) const { return values_[row]; }
  int upDownPosition(Row row) const { return positions_[row]; }
  // What the edit shows.
  const std::string& text(Row row) const { return texts_[row]; }
  int drawMethod() const { return method_; }

  // The user typed into an edit: the value and up-down follow, the text stays as typed.
  void typed(Row row, std::string_view text);
  // An up-down arrow: +1 or −1 tenth, within the up-down range; every edit is rewritten.
  void stepped(Row row, int step);
  void chooseDrawMethod(int method);

  // Lengths (group, labels, edits, up-downs) and the vertical width follow the cross method.
  bool crossOnlyControlsEnabled() const { return method_ == 0; }
  std::string lineWidthLabel() const;

  struct Refusal {
    Row row;
    std::string message;  // the framework's data exchange message
  };
  // OK: every edit read again and checked in the dialog's order; the first bad one refuses.
  std::optional<Refusal> accept(CornerMarkSettings& settings);

  // A float as the framework shows it in an edit and in its messages.
  static std::string Format(float value);

 private:
  void refreshTexts();

  std::array<float, kRowCount> values_{};
  std::array<int, kRowCount> positions_{};
  std::array<std::string, kRowCount> texts_;
  int method_ = 0;
};

}  // namespace qv::image
