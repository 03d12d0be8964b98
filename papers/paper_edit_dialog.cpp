// Navigation, registering and the table changes of the paper edit dialog.
#include "papers/paper_edit_dialog.h"

#include "papers/paper_table_edits.h"
#include "papers/store_failure.h"
#include "papers/tool_texts.h"

namespace qv::papers {

namespace {
constexpr int kWhiteTextCheck = 1044;
}

std::vector<int> ExchangeOrder(HeadForm form) {
  std::vector<int> order;
  for (const EditField& field : EditFields(form)) {
    // The name box comes before the width in both forms, the counter right after the
    // white-text check box.
    if (field.control == 1004) order.push_back(kCtlName);
    order.push_back(field.control);
    if (field.control == kWhiteTextCheck) order.push_back(kCtlCounter);
  }
  return order;
}

PaperEditDialog::PaperEditDialog(PaperTool& tool, PaperListHost& host, EditControls& controls,
                                 std::function<bool()> runWizard)
    : tool_(tool), host_(host), controls_(controls), runWizard_(std::move(runWizard)), form_(tool.form()) {}

void PaperEditDialog::open() {
  // A table emptied by an imported file has nothing to show until the driver's papers return.
  if (tool_.paperCount() == 0) return;
  int current = tool_.currentPaper();
  if (current < 0 || current >= tool_.paperCount()) current = 0;
  shown_ = imagesPaper_ = current;
  show(current);
}

void PaperEditDialog::show(int index) {
  shown_ = index;
  const Paper& paper = tool_.paper(index);
  values_ = LoadPaperValues(paper.record, paper.name, form_);
  counter_ = std::to_string(index + 1) + " / " + std::to_string(tool_.paperCount());
  controls_.showPaper(values_, counter_);
}

bool PaperEditDialog::exchange() {
  PaperValues read = values_;
  for (int control : ExchangeOrder(form_)) {
    std::optional<Refusal> refusal;
    if (control == kCtlName) {
      std::string typed = controls_.text(control);
      std::optional<std::string> ansi = Utf8ToAnsi(typed);
      // Text the system code page cannot hold is no paper name.
      if (!ansi) refusal = Refusal{text::kRegisterCaption, text::kNameInvalid};
      else if (!(refusal = ExchangeName(*ansi))) read.name = *ansi;
    } else if (control == kCtlCounter) {
      // Digits, a slash and spaces: one character each.
      if (controls_.text(control).size() > static_cast<std::size_t>(kCounterMaxChars))
        refusal = Refusal{ToolString(kStrAppTitle), FormatLengthMessage(kCounterMaxChars)};
    } else {
      const EditField& field = *FindEditField(form_, control);
      switch (field.kind) {
        case FieldKind::List: read.*field.value = controls_.listIndex(control); break;
        case FieldKind::Check: read.*field.value = controls_.checked(control) ? 1 : 0; break;
        default: {
          Exchanged exchanged = ExchangeNumber(controls_.text(control), field.kind, field.low, field.high);
          if (exchanged.refusal) refusal = exchanged.refusal;
          else read.*field.value = exchanged.value;
        }
      }
    }
    if (refusal) {
      Warn(tool_.messages(), refusal->caption, refusal->text);
      controls_.focus(control);
      values_ = read;  // what was read before the refused box stays read
      return false;
    }
  }
  values_ = read;
  return true;
}

bool PaperEditDialog::modified() const {
  if (shown_ < 0 || shown_ >= tool_.paperCount()) return false;
  const PaperRecord& record = tool_.paper(shown_).record;
  const std::string& name = tool_.paper(shown_).name;
  // The one-head form offers only the plain wide and narrow ribbons: a metallic or peel-off
  // type shown reduced is a change waiting to be registered.
  if (form_ == HeadForm::OneHead && values_.head2RibbonType != record.head2RibbonType) return true;
  return IsModified(values_, record, name, form_);
}

bool PaperEditDialog::sizeDiffersFromStored() const {
  if (shown_ < 0 || shown_ >= tool_.paperCount()) return false;
  const PaperRecord& record = tool_.paper(shown_).record;
  return values_.width != record.width / 1000 || values_.length != record.length / 1000;
}

bool PaperEditDialog::askObjectQuestion() {
  return AskYesNo(tool_.messages(), ToolString(kStrObjectCaption), ToolString(kStrObjectQuestion));
}

void PaperEditDialog::store() {
  // The values were validated already: a false result is the store's.
  if (!RegisterPaper(tool_, shown_, values_)) WarnStoreFailed(tool_);
  // What the printer holds now is what the dialog shows.
  if (shown_ >= tool_.paperCount()) shown_ = tool_.paperCount() - 1;
  show(shown_);
}

PaperEditDialog::Leave PaperEditDialog::pendingChangeCheck() {
  if (!exchange()) return Leave::Stay;
  if (!modified()) return Leave::Continue;
  if (auto refusal = ValidatePaper(values_, shown_, tool_.paperNames(), form_)) {
    Warn(tool_.messages(), refusal->caption, refusal->text);
    return Leave::Stay;
  }
  // No means "do not register": the edits are dropped and the step goes on.
  if (tool_.messages().show(text::kPendingCaption, text::kPendingQuestion, Buttons::YesNo, Icon::Question) !=
      Answer::Yes) {
    show(shown_);
    return Leave::Continue;
  }
  if (sizeDiffersFromStored() && shown_ == imagesPaper_ && host_.hasObjects()) {
    if (!askObjectQuestion()) return Leave::Stay;
    host_.empty();
  }
  store();
  return Leave::Continue;
}

void PaperEditDialog::firstPaper() {
  // The two-head form checks even on the first paper; the one-head form only when it moves.
  if (form_ == HeadForm::OneHead && shown_ == 0) return;
  if (pendingChangeCheck() == Leave::Stay) return;
  if (shown_ > 0) show(0);
}

void PaperEditDialog::previousPaper() {
  if (form_ == HeadForm::OneHead && shown_ == 0) return;
  if (pendingChangeCheck() == Leave::Stay) return;
  if (shown_ > 0) show(shown_ - 1);
}

void PaperEditDialog::nextPaper() {
  if (shown_ >= tool_.paperCount() - 1) return;
  if (pendingChangeCheck() == Leave::Stay) return;
  if (shown_ < tool_.paperCount() - 1) show(shown_ + 1);
}

void PaperEditDialog::lastPaper() {
  if (shown_ >= tool_.paperCount() - 1) return;
  if (pendingChangeCheck() == Leave::Stay) return;
  show(tool_.paperCount() - 1);
}

void PaperEditDialog::registerPaper() {
  if (!exchange() || !modified()) return;
  if (auto refusal = ValidatePaper(values_, shown_, tool_.paperNames(), form_)) {
    Warn(tool_.messages(), refusal->caption, refusal->text);
    return;
  }
  if (shown_ == imagesPaper_ && host_.hasObjects() && sizeDiffersFromStored()) {
    if (!askObjectQuestion()) {
      tool_.setCurrentPaper(imagesPaper_);
      return;
    }
    store();
    host_.empty();
    return;
  }
  store();
}

void PaperEditDialog::newPaper() {
  if (pendingChangeCheck() == Leave::Stay) return;
  if (runWizard_ && runWizard_()) show(tool_.currentPaper());
}

void PaperEditDialog::copyPaper() {
  if (shown_ < 0 || shown_ >= tool_.paperCount()) return;
  if (pendingChangeCheck() == Leave::Stay) return;
  int before = tool_.paperCount();
  bool stored = CopyPaper(tool_, shown_);  // a duplicate name is refused with its own message
  if (tool_.paperCount() == before) return;
  if (!stored) WarnStoreFailed(tool_);  // copied in memory only
  show(tool_.paperCount() - 1);
}

void PaperEditDialog::deletePaper() {
  if (tool_.paperCount() <= 1) return;
  if (shown_ >= tool_.paperCount()) return;
  if (!AskDeletePaper(tool_.messages(), tool_.paper(shown_).name)) return;
  if (shown_ == imagesPaper_) {
    if (host_.hasObjects()) {
      if (!askObjectQuestion()) return;
      host_.empty();
    }
    imagesPaper_ = -1;
  } else if (imagesPaper_ != -1 && imagesPaper_ > shown_) {
    --imagesPaper_;
  }
  bool stored = false;
  std::optional<int> current = DeletePaper(tool_, shown_, &stored);
  if (!current) return;
  if (!stored) WarnStoreFailed(tool_);
  show(*current);
}

void PaperEditDialog::settleImage(int comparedIndex) {
  if (imagesPaper_ == -1 || imagesPaper_ == comparedIndex) return;
  if (host_.hasObjects()) {
    if (!askObjectQuestion()) {
      tool_.setCurrentPaper(imagesPaper_);
      return;
    }
  }
  host_.empty();
}

bool PaperEditDialog::close() {
  if (pendingChangeCheck() == Leave::Stay) return false;
  tool_.setCurrentPaper(shown_);
  settleImage(shown_);
  // The framework's OK reads the controls once more.
  return exchange();
}

void PaperEditDialog::cancel() { settleImage(tool_.currentPaper()); }

}  // namespace qv::papers
