// The print quality page (315), bound to QualityPage.
#pragma once

#include <map>

#include "ui/quality_page.h"
#include "ui/widgets/sheet_page_widget.h"

// Shows a QualityPage as combo boxes and as sliders with value fields, loaded by fill() when the
// page is activated and written back by store() when it is left.
class QComboBox;
class QLineEdit;
class QSlider;

namespace qv::ui {

class QualityPageWidget : public SheetPageWidget {
  Q_OBJECT

 public:
  QualityPageWidget(SheetState& state, QWidget* parent = nullptr);

  void fill() override;
  void store() override;
  std::u16string_view helpTopic() const override { return u"::html/help_page_option.htm"; }

 private:
  // Returns the slider; its value field comes back through the reference.
  QSlider* trackBar(int id, int valueId, QLineEdit*& value);

  QualityPage page_;
  std::map<int, QComboBox*> combos_;
  QSlider* brightness_;
  QSlider* contrast_;
  QLineEdit* brightnessValue_;
  QLineEdit* contrastValue_;
  bool filling_ = false;
};

}  // namespace qv::ui
