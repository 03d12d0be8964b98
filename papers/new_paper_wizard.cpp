// Pages and Finish of the new-paper wizard.
#include "papers/new_paper_wizard.h"

#include "papers/paper_table_edits.h"
#include "papers/store_failure.h"
#include "papers/tool_texts.h"

namespace qv::papers {

BoxRange WizardBoxRange(int k) {
  const EditField* field = NewPaperSizeFields().at(k).field;
  return {field->low, field->high};
}

void NewPaperWizard::chooseType(int paperType) {
  paperType_ = paperType;
  size_ = SizeDefaultsForType(paperType, size_);
}

bool NewPaperWizard::next(std::string_view nameUtf8, int paperType) {
  paperType_ = paperType;
  std::optional<std::string> ansi = Utf8ToAnsi(nameUtf8);
  if (!ansi) {
    // Text the system code page cannot hold is no paper name.
    Warn(tool_.messages(), text::kCreateCaption, text::kNameInvalid);
    return false;
  }
  if (auto refusal = CheckNewPaperName(*ansi, tool_.paperNames())) {
    Warn(tool_.messages(), refusal->caption, refusal->text);
    return false;
  }
  name_ = *ansi;
  return true;
}

void NewPaperWizard::enterPage2() { size_ = SizeDefaultsForType(paperType_, size_); }

int NewPaperWizard::boxValue(int k) const { return size_.*NewPaperSizeFields().at(k).value; }

bool NewPaperWizard::finish(const std::array<std::string, 6>& boxTexts, int* failedBox) {
  PaperSize typed;
  for (int k = 0; k < 6; ++k) {
    BoxRange range = WizardBoxRange(k);
    Exchanged exchanged = ExchangeNumber(boxTexts[k], FieldKind::Unsigned, range.low, range.high);
    if (exchanged.refusal) {
      if (failedBox) *failedBox = k;
      Warn(tool_.messages(), exchanged.refusal->caption, exchanged.refusal->text);
      return false;
    }
    typed.*NewPaperSizeFields()[k].value = exchanged.value;
  }
  size_ = typed;
  if (failedBox) *failedBox = -1;
  if (auto refusal = CheckNewPaperSize(size_)) {
    Warn(tool_.messages(), refusal->caption, refusal->text);
    return false;
  }
  std::optional<PaperRecord> record = NewPaperRecord(name_, paperType_, size_, tool_.platform);
  // A record that cannot be built or appended adds nothing; the wizard ends all the same.
  int before = tool_.paperCount();
  if (record && !AppendPaper(tool_, *record, name_) && tool_.paperCount() > before)
    WarnStoreFailed(tool_);  // appended in memory only
  return true;
}

}  // namespace qv::papers
