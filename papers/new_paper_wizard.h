// The new-paper wizard's behaviour without its window: page 1 (name and type), page 2 (size
// and margins, reset from the type every time it is entered) and Finish, which appends the
// paper and stores the table.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "papers/paper_fields.h"
#include "papers/paper_rules.h"
#include "papers/paper_tool.h"

namespace qv::papers {

inline constexpr int kDlgWizardPage1 = 103;
inline constexpr int kDlgWizardPage2 = 104;
inline constexpr int kCtlWizardHelp = 1009;
inline constexpr int kCtlWizardName = 1003;
inline constexpr int kCtlWizardType = 1000;
// Range of page 2's box k (in the order of NewPaperSizeFields): that of the paper field it sets.
struct BoxRange {
  int low;
  int high;
};
BoxRange WizardBoxRange(int k);

class NewPaperWizard {
 public:
  explicit NewPaperWizard(PaperTool& tool) : tool_(tool) {}

  // Page 1: a type chosen in the list applies its size defaults to page 2.
  void chooseType(int paperType);
  // Page 1's Next with the name box's text (UTF-8): the framework's length check, then the
  // name rules (caption "用紙の作成"). False keeps the wizard on page 1.
  bool next(std::string_view nameUtf8, int paperType);
  // Page 2 entered: its values become the defaults of the chosen type.
  void enterPage2();
  // Finish with the texts of page 2's six boxes: exchange (first failing box is reported in
  // *failedBox), margin check, append and store. False keeps the wizard on page 2.
  bool finish(const std::array<std::string, 6>& boxTexts, int* failedBox = nullptr);

  const std::string& name() const { return name_; }  // system code page
  int paperType() const { return paperType_; }
  const PaperSize& size() const { return size_; }
  // Page 2's value of box k as the page shows it.
  int boxValue(int k) const;

 private:
  PaperTool& tool_;
  std::string name_;
  int paperType_ = 0;
  PaperSize size_ = SizeDefaultsForType(0);
};

}  // namespace qv::papers
