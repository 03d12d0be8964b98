// The print settings page's filling, storing and control changes.
#include "ui/print_settings_page.h"

#include <algorithm>

#include "common/printer_model.h"
#include "platform/codepage/codepage.h"
#include "platform/windows/windows.h"
#include "ui/sheet_state.h"
#include "ui/strings.h"
#include "ui/text_format.h"

namespace qv::ui {
namespace {

// Carries the print settings between the sheet state and the page's members. fill loads the
// members when the page becomes active, the control changes alter them, and store writes them back
// when it is left. The paper choice is the exception: choosePaper puts the row and the job's paper
// copy into the sheet state at once, and store takes the row from there. fill has to run before
// store, or the members' initial values would replace the job's orientation and rotation.
std::u16string FixedName(const WCHAR* name, std::size_t units) { return std::u16string(name, WideLength(name, units)); }

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

}  // namespace

bool PrintSettingsPage::PaperInfoButtonShown(std::u16string_view sheetTitle) {
  // The title is compared as the system code page's bytes, the way the sheet reads it.
  std::string title = WideToAnsi(sheetTitle);
  // The cut comes before the ending tests, so a longer title is judged by how its first 512 bytes
  // end.
  if (title.size() > 512) title.resize(512);
  const std::string defaults = WideToAnsi(u"標準の設定"), settings = WideToAnsi(u"印刷設定"),
                    ofDefault = WideToAnsi(u"の既定");
  // In the Japanese code page this ending takes 10 bytes, so the strict comparison needs text in
  // front of it: a title that is nothing but the ending still shows the button.
  if (title.size() > 10 && EndsWith(title, defaults)) return false;
  if (title.size() > 9 && EndsWith(title, settings)) return false;
  if (title.size() > 6 && EndsWith(title, ofDefault)) return false;
  return true;
}

void PrintSettingsPage::fill() {
  const JobSettings& job = state_.jobSettings;
  paperNames_.clear();
  for (const PaperRecord& paper : state_.papers) paperNames_.push_back(paper.nameString());

  // The form name counts only when its flag is set; otherwise the sheet's selected paper names the
  // row.
  const std::u16string wanted = (job.pub.dmFields & DM_FORMNAME)
                                    ? FixedName(job.pub.dmFormName, CCHFORMNAME)
                                    : state_.selectedPaper.nameString();
  auto found = std::find(paperNames_.begin(), paperNames_.end(), wanted);
  // A name not in the list falls back to row 0, also when the list is empty; among equal names the
  // first row wins.
  paperRow_ = found == paperNames_.end() ? 0 : static_cast<int>(found - paperNames_.begin());
  // store reads this index, so leaving the page without choosing a paper still stores the row
  // found here.
  state_.selectedPaperIndex = paperRow_;

  copiesText_ = FormatText(u"%d", {long{job.pub.dmCopies}});
  landscape_ = job.pub.dmOrientation != DMORIENT_PORTRAIT;
  rotate180_ = job.priv.rotate180 != 0;
  orientationLock_ = job.priv.orientationLock != 0;
}

void PrintSettingsPage::store() {
  JobSettings& job = state_.jobSettings;
  job.pub.dmCopies = CopiesFromText(copiesText_);
  const int index = state_.selectedPaperIndex;
  // With no papers, row 0 from fill fails this test and the job's paper fields stay as they were.
  if (index >= 0 && index < static_cast<int>(state_.papers.size())) {
    const PaperRecord& paper = state_.papers[index];
    state_.selectedPaper = paper;
    // Explicit length and width would override the paper size number in a DEVMODE, so their flags
    // are dropped once a listed paper is stored.
    job.pub.dmFields &= ~(DM_PAPERLENGTH | DM_PAPERWIDTH);
    // One unit is held back for the terminator, which the zero fill below supplies.
    const std::u16string name = paper.nameString().substr(0, CCHFORMNAME - 1);
    std::fill(std::begin(job.pub.dmFormName), std::end(job.pub.dmFormName), u'\0');
    std::copy(name.begin(), name.end(), job.pub.dmFormName);
    job.pub.dmPaperSize = static_cast<SHORT>(kFirstPaperNumber + index);
  }
  job.pub.dmOrientation = landscape_ ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  job.priv.rotate180 = rotate180_ ? 1 : 0;
  job.priv.orientationLock = orientationLock_ ? 1 : 0;
}

// Takes effect before store, so contents() describes the new paper while the page is still open. A
// negative row, as for no selection, changes nothing.
bool PrintSettingsPage::choosePaper(int row) {
  if (row < 0 || row >= static_cast<int>(state_.papers.size())) return false;
  paperRow_ = row;
  state_.selectedPaperIndex = row;
  // The job keeps its own copy, with adjustments made for this job, while the paper stays.
  PaperRecord& copy = state_.jobSettings.priv.paper;
  if (state_.papers[row].nameString() != copy.nameString()) copy = state_.papers[row];
  return true;
}

bool PrintSettingsPage::editCopies(std::u16string_view text) {
  copiesText_ = text;
  // The comparison is with the stored count, which changes only in store, so typing the original
  // number again reports no change. Text that gives no number counts as 0.
  const long typed = ParseDialogNumber(text, false).value_or(0);
  return typed != state_.jobSettings.pub.dmCopies;
}

bool PrintSettingsPage::setLandscape(bool landscape) {
  landscape_ = landscape;
  return true;
}

bool PrintSettingsPage::setRotate180(bool on) {
  rotate180_ = on;
  return true;
}

bool PrintSettingsPage::setOrientationLock(bool on) {
  orientationLock_ = on;
  return true;
}

PaperContents PrintSettingsPage::contents() const {
  return DescribePaper(state_.jobSettings.priv.paper, ModelFromCode(state_.model) == PrinterModel::OneHead);
}

PrintSettingsPage::PaperInfoForm PrintSettingsPage::paperInfoForm() const {
  if (PaperToolRunning()) return PaperInfoForm::ToolRunning;
  // Every model code other than the one-head model gets the two-head form.
  return ModelFromCode(state_.model) == PrinterModel::OneHead ? PaperInfoForm::OneHead : PaperInfoForm::TwoHead;
}

DialogMessage PrintSettingsPage::ToolRunningMessage() {
  return {std::u16string(LoadUiString(kStringPaperInfoTitle)), std::u16string(LoadUiString(kStringToolRunning)),
          false};
}

bool PaperToolRunning() { return FindWindowW(kToolWindowClass, kToolWindowTitle) != nullptr; }

SHORT CopiesFromText(std::u16string_view text) {
  const long value = ParseDialogNumber(text, false).value_or(0);
  // Keeping 16 bits wraps large numbers before the sign test: 65538 becomes 2, while 40000 becomes
  // -25536 and so ends as 1.
  const auto kept = static_cast<SHORT>(static_cast<std::uint16_t>(value & 0xFFFF));
  return kept <= 0 ? SHORT{1} : kept;
}

}  // namespace qv::ui
