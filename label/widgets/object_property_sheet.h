// The object property sheet (CObjectProperty, "ｵﾌﾞｼﾞｪｸﾄのﾌﾟﾛﾊﾟﾃｨ"): the pages of the selected
// object's kind with OK, Cancel and Apply.
#pragma once

#include <QDialog>

#include <functional>
#include <vector>

#include "label/widgets/property_page.h"

class QDialogButtonBox;
class QPushButton;
class QTabWidget;

namespace qv::image {

inline constexpr int kApplyButtonId = 12321;

class CObjectProperty : public QDialog {
  Q_OBJECT
 public:
  // The object at index of the view's document; messages shows the refusals.
  CObjectProperty(ImageViewState& view, int index, papers::MessageBox& messages, QWidget* parent = nullptr);
  ~CObjectProperty() override;

  // Called after pages were applied (Apply or OK): the view repaints.
  std::function<void()> applied;

  QTabWidget* tabs() const { return tabs_; }
  PropertyPage* page(int dialogId) const;

  void accept() override;

 private:
  // Every shown page's OK step, in order; false when one refused (it is brought to the front).
  bool applyPages();
  bool apply();
  void pageChanged(int index);

  PropertySheetContext context_;
  QTabWidget* tabs_;
  QPushButton* applyButton_ = nullptr;
  std::vector<PropertyPage*> pages_;
  int current_ = 0;
};

}  // namespace qv::image
