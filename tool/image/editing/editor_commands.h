// Commands of the label image editor by their menu ids, and when each is offered.
#pragma once

namespace qv::image {

namespace command {
inline constexpr int kToggleCornerMarks = 32781;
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
inline constexpr int kCornerMarkSettings = 32796;
inline constexpr int kProperties = 32797;
inline constexpr int kDelete = 32804;
inline constexpr int kFileNew = 57600;
inline constexpr int kFileOpen = 57601;
inline constexpr int kFileSave = 57603;
inline constexpr int kFileSaveAs = 57604;
inline constexpr int kFilePrintSetup = 57606;
inline constexpr int kFilePrint = 57607;
inline constexpr int kFilePrintPreview = 57609;
inline constexpr int kEditCopy = 57634;
inline constexpr int kEditCut = 57635;
inline constexpr int kEditPaste = 57637;
}  // namespace command

inline constexpr int kContextMenuId = 124;

// What the availability of the commands depends on.
struct EditorState {
  bool imageViewShown = true;
  int selection = -1;
  int selectedKind = 0;  // object kind of the selection
  int objectCount = 0;
  bool cornerMarksEnabled = false;
  bool clipboardHoldsObject = false;
};

// Whether the command is offered now; false for ids that are not the editor's.
bool CommandAvailable(int id, const EditorState& state);

}  // namespace qv::image
