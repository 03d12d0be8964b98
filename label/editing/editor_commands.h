// Commands of the label image editor by their menu ids, and when each is offered.
#pragma once

#include "label/object_record.h"
#include "papers/frame_commands.h"

namespace qv::image {

// The editor's commands are the main window's menu ids; the editor names a few of them after
// what they do to the image.
namespace command {
using namespace qv::papers::command;
inline constexpr int kToggleCornerMarks = kCornerMarks;
inline constexpr int kDelete = kDeleteObject;
inline constexpr int kFileNew = kNew;
inline constexpr int kFileOpen = kOpen;
inline constexpr int kFileSave = kSave;
inline constexpr int kFileSaveAs = kSaveAs;
inline constexpr int kFilePrintSetup = kPrintSetup;
inline constexpr int kFilePrint = kPrint;
inline constexpr int kFilePrintPreview = kPrintPreview;
inline constexpr int kEditCopy = kCopy;
inline constexpr int kEditCut = kCut;
inline constexpr int kEditPaste = kPaste;
}  // namespace command

inline constexpr int kContextMenuId = 124;

// What the availability of the commands depends on.
struct EditorState {
  bool imageViewShown = true;
  int selection = -1;
  ObjectKind selectedKind{};  // object kind of the selection
  int objectCount = 0;
  bool cornerMarksEnabled = false;
  bool clipboardHoldsObject = false;
};

// Whether the command is offered now; false for ids that are not the editor's.
bool CommandAvailable(int id, const EditorState& state);

}  // namespace qv::image
