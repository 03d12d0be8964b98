// Commands of the paper settings tool's main window: their ids, status-bar prompts with tool tips,
// and the rule that enables (and checks) each one from what the window shows.
#pragma once

#include <optional>
#include <string>

namespace qv::papers {

namespace command {
inline constexpr int kNew = 57600;
inline constexpr int kOpen = 57601;
inline constexpr int kSave = 57603;
inline constexpr int kSaveAs = 57604;
inline constexpr int kImport = 32771;
inline constexpr int kExport = 32772;
inline constexpr int kPrint = 57607;
inline constexpr int kPrintPreview = 57609;
inline constexpr int kPrintSetup = 57606;
inline constexpr int kRecentFile1 = 57616;  // the recent-file list takes four ids from here
inline constexpr int kExit = 57665;
inline constexpr int kUndo = 57643;
inline constexpr int kCut = 57635;
inline constexpr int kCopy = 57634;
inline constexpr int kPaste = 57637;
inline constexpr int kNewPaper = 32773;
inline constexpr int kEditPaper = 32774;
inline constexpr int kToggleStandardBar = 32778;
inline constexpr int kTogglePaperBar = 32779;
inline constexpr int kToggleObjectBar = 32780;
inline constexpr int kToggleStatusBar = 59393;
inline constexpr int kShowPaperList = 32775;
inline constexpr int kShowImageView = 32776;
inline constexpr int kCornerMarks = 32781;
inline constexpr int kInsertImage = 32782;
inline constexpr int kToolText = 32783;
inline constexpr int kToolLine = 32784;
inline constexpr int kToolRectangle = 32785;
inline constexpr int kToolRoundRectangle = 32786;
inline constexpr int kToolEllipse = 32787;
inline constexpr int kEditText = 32788;
inline constexpr int kEnlargeFull = 32790;
inline constexpr int kEnlargeWidth = 32791;
inline constexpr int kEnlargeLength = 32792;
inline constexpr int kBringToFront = 32794;
inline constexpr int kSendToBack = 32795;
inline constexpr int kDeleteObject = 32804;
inline constexpr int kCornerMarkSettings = 32796;
inline constexpr int kProperties = 32797;
inline constexpr int kHelp = 32798;
inline constexpr int kAbout = 57664;
inline constexpr int kNextPane = 57680;
inline constexpr int kPreviousPane = 57681;
}  // namespace command

// What the enabling rules look at.
struct FrameState {
  bool imageShown = false;  // the right pane shows the image edit view (else the paper list)
  int objectCount = 0;      // drawing objects of the label image
  int selectedObject = -1;  // index of the selected object, −1 for none
  bool selectedIsText = false;
  bool cornerMarksOn = false;
  bool clipboardHoldsObjects = false;  // the clipboard holds the image view's own format
  bool standardBarShown = true;
  bool paperBarShown = true;
  bool objectBarShown = true;
  bool statusBarShown = true;
};

bool CommandEnabled(int id, const FrameState& state);
// Whether a checkable command shows its check mark; nullopt for commands that are not checkable.
std::optional<bool> CommandChecked(int id, const FrameState& state);

// The string-table entry of a command: its status-bar prompt, a line break, its tool tip.
// Empty for ids without one.
std::string CommandPrompt(int id);
std::string CommandStatusText(int id);  // the part before the line break
std::string CommandToolTip(int id);     // the part after it (empty without one)

// Status-bar indicator texts.
inline constexpr int kStrIndicatorKana = 59142;
inline constexpr int kStrIndicatorCaps = 59137;
inline constexpr int kStrIndicatorNum = 59138;
inline constexpr int kStrIndicatorScroll = 59139;
inline constexpr int kStrIdlePrompt = 57345;  // the message pane when no command is pointed at
std::string FrameString(int id);

}  // namespace qv::papers
