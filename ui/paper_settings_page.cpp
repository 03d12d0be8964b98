// Starting the paper settings tool from the printer's properties.
#include "ui/paper_settings_page.h"

#include <string>

#include "platform/windows/process.h"
#include "platform/windows/windows.h"
#include "ui/sheet_state.h"
#include "ui/strings.h"
#include "ui/tool_launch.h"

namespace qv::ui {
namespace {

// Starts the external paper settings tool for the sheet's printer, unless a paper information
// window is already open. startTool first asks PaperInformationWindowOpen, which has EnumWindows
// pass the top-level windows to this callback. The LPARAM carries the address of the caller's
// bool, which is set on an exact title match.
BOOL FindPaperInformation(HWND window, LPARAM found) {
  char16_t title[64] = {};
  int length = GetWindowTextW(window, title, static_cast<int>(std::size(title)));
  if (std::u16string_view(title, static_cast<std::size_t>(length)) != kPaperInformationWindowTitle) return TRUE;
  *reinterpret_cast<bool*>(found) = true;
  return FALSE;
}

}  // namespace

bool PaperInformationWindowOpen() {
  bool found = false;
  // The result is ignored because the callback's FALSE, which stops the search at a match, makes
  // EnumWindows itself return FALSE.
  EnumWindows(&FindPaperInformation, reinterpret_cast<LPARAM>(&found));
  return found;
}

DialogMessage PaperSettingsPage::PaperInfoOpenMessage() {
  return DialogMessage{std::u16string(LoadUiString(kStringToolStartTitle)),
                       std::u16string(LoadUiString(kStringPaperInfoOpen)), false};
}

std::optional<DialogMessage> PaperSettingsPage::startTool() {
  if (PaperInformationWindowOpen()) return PaperInfoOpenMessage();
  std::optional<ToolLaunch> launch = ToolLaunchFor(std::u16string(state_.printerName));
  if (!launch) return std::nullopt;
  STARTUPINFOW startup{sizeof(STARTUPINFOW)};
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into the command line, so it gets the launch's own mutable buffer.
  CreateProcessW(launch->program.c_str(), launch->commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                 launch->workingDirectory.c_str(), &startup, &process);
  return std::nullopt;
}

}  // namespace qv::ui
