// When each command of the label image editor is offered.
#include "label/editing/editor_commands.h"

namespace qv::image {

// Decides from a snapshot of the editor's state whether a menu command is offered. A hidden image
// view refuses every id; after that the commands are grouped by what they need, such as a
// selection, an object to save or a filled clipboard.
bool CommandAvailable(int id, const EditorState& s) {
  if (!s.imageViewShown) return false;
  // An index outside the objects counts as no selection, and selectedKind is looked at only when
  // this holds.
  const bool selected = s.selection >= 0 && s.selection < s.objectCount;
  using namespace command;
  switch (id) {
    case kToggleCornerMarks:
    case kInsertImage:
    case kToolText:
    case kToolLine:
    case kToolRectangle:
    case kToolRoundRectangle:
    case kToolEllipse:
    case kCornerMarkSettings:
    case kFileNew:
    case kFileOpen:
      return true;
    case kEditText:
      return selected && s.selectedKind == ObjectKind::Text;
    case kEnlargeFull:
    case kEnlargeWidth:
    case kEnlargeLength:
    case kDelete:
    case kProperties:
    case kEditCopy:
    case kEditCut:
      return selected;
    case kBringToFront:
      // The highest index is the front: of three objects, index 2 cannot go further.
      return selected && s.objectCount >= 2 && s.selection != s.objectCount - 1;
    case kSendToBack:
      return selected && s.objectCount >= 2 && s.selection != 0;
    case kFileSave:
    case kFileSaveAs:
      return s.objectCount >= 1;
    case kFilePrint:
    case kFilePrintPreview:
    case kFilePrintSetup:
      // Corner marks alone are enough to print, though not to save.
      return s.objectCount >= 1 || s.cornerMarksEnabled;
    case kEditPaste:
      return s.clipboardHoldsObject;
    default:
      return false;
  }
}

}  // namespace qv::image
