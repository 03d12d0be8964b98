// The colour settings page (11), bound to ColourPage.
#pragma once

#include <map>

#include "ui/colour_page.h"
#include "ui/widgets/sheet_page_widget.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace qv::ui {

class ColourBox;

class ColourPageWidget : public SheetPageWidget {
  Q_OBJECT

 public:
  ColourPageWidget(SheetState& state, QWidget* parent = nullptr);

  void fill() override;
  void store() override;
  std::u16string_view helpTopic() const override { return page_.helpTopic(); }

 private:
  QPushButton* button(int id);
  QCheckBox* checkBox(int id);
  void refresh();  // control states and box colours from the logic
  void chooseColour(Head head);
  void react(bool changedSetting);

  ColourPage page_;
  QComboBox* drawType_;
  QLabel* illustration_;
  std::map<int, QWidget*> controls_;
  std::map<int, ColourBox*> boxes_;
  bool filling_ = false;
};

}  // namespace qv::ui
