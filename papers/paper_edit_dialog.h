// The paper edit dialog's behaviour without its window, both forms: the shown paper and the
// image's paper, the framework's exchange of the controls, the pending-change check,
// navigation, register, new paper, copy, delete, close and cancel.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "papers/paper_list_host.h"
#include "papers/paper_rules.h"
#include "papers/paper_tool.h"

namespace qv::papers {

inline constexpr int kDlgEditTwoHead = 130;
inline constexpr int kDlgEditOneHead = 161;
inline constexpr int kCtlName = 1003;
inline constexpr int kCtlCounter = 1060;
inline constexpr int kCounterMaxChars = 9;
inline constexpr int kBtnFirstPaper = 1045;
inline constexpr int kBtnPreviousPaper = 1046;
inline constexpr int kBtnNextPaper = 1047;
inline constexpr int kBtnLastPaper = 1048;
inline constexpr int kBtnRegister = 1049;
inline constexpr int kBtnNewPaper = 1050;
inline constexpr int kBtnCopyPaper = 1051;
inline constexpr int kBtnDeletePaper = 1052;

// The dialog's controls as the logic reads and fills them; texts are UTF-8.
class EditControls {
 public:
  virtual ~EditControls() = default;
  virtual std::string text(int control) const = 0;  // edit boxes, the name, the counter
  virtual int listIndex(int control) const = 0;
  virtual bool checked(int control) const = 0;
  virtual void showPaper(const PaperValues& values, const std::string& counter) = 0;
  virtual void focus(int control) = 0;  // where the framework puts a refused box
};

// The controls of a form in the order the framework exchanges them: the edit fields with the
// name and the counter in their places.
std::vector<int> ExchangeOrder(HeadForm form);

class PaperEditDialog {
 public:
  enum class Leave { Continue,
                     Stay };

  PaperEditDialog(PaperTool& tool, PaperListHost& host, EditControls& controls, std::function<bool()> runWizard);

  HeadForm form() const { return form_; }
  int dialogId() const { return form_ == HeadForm::TwoHead ? kDlgEditTwoHead : kDlgEditOneHead; }

  void open();
  // Reads every control into the working values; false after the framework's message.
  bool exchange();
  bool modified() const;
  // Before the shown paper is left: unchanged, or registered on Yes (Continue), dropped on No
  // (Continue, the stored values shown again); Stay when a check or the object question refused.
  Leave pendingChangeCheck();

  void firstPaper();
  void previousPaper();
  void nextPaper();
  void lastPaper();
  void registerPaper();
  void newPaper();
  void copyPaper();
  void deletePaper();
  // "終了": true when the dialog ends.
  bool close();
  // "ｷｬﾝｾﾙ": the dialog always ends.
  void cancel();

  int shownIndex() const { return shown_; }
  int imagesPaper() const { return imagesPaper_; }
  const PaperValues& values() const { return values_; }
  const std::string& counterText() const { return counter_; }

 private:
  void show(int index);
  bool sizeDiffersFromStored() const;
  void store();
  void settleImage(int comparedIndex);
  bool askObjectQuestion();

  PaperTool& tool_;
  PaperListHost& host_;
  EditControls& controls_;
  std::function<bool()> runWizard_;
  HeadForm form_;
  int shown_ = 0;
  int imagesPaper_ = 0;
  PaperValues values_;
  std::string counter_;
};

}  // namespace qv::papers
