// When the editor's commands are offered.
#include "label/editing/editor_commands.h"

#include <gtest/gtest.h>

namespace qv::image {
namespace {

// Checks CommandAvailable against a table of command, editor state and expected answer. firstText
// and hidden are copies of two with only the selection or the view changed, so a different answer
// comes from that change. An id that is no command, 12345, is not offered.
TEST(EditorCommands, AvailabilityFollowsSelectionCountAndMarks) {
  using namespace command;
  EditorState none;
  EditorState two;
  two.objectCount = 2;
  // Index 1 of two objects is the topmost, so only sending to back is offered; index 0 is the
  // reverse.
  two.selection = 1;
  two.selectedKind = ObjectKind::Rectangle;
  EditorState firstText = two;
  firstText.selection = 0;
  firstText.selectedKind = ObjectKind::Text;
  EditorState marksOnly;
  marksOnly.cornerMarksEnabled = true;
  EditorState hidden = two;
  hidden.imageViewShown = false;
  EditorState clip;
  clip.clipboardHoldsObject = true;

  struct Case {
    int id;
    // Held by reference, so the states above must outlive the table.
    const EditorState& state;
    bool offered;
  };
  for (const Case& c : std::vector<Case>{
           {kToolLine, none, true}, {kToolLine, hidden, false}, {kEditText, two, false}, {kEditText, firstText, true}, {kDelete, none, false}, {kDelete, two, true}, {kBringToFront, two, false}, {kBringToFront, firstText, true}, {kSendToBack, two, true}, {kSendToBack, firstText, false}, {kFileSave, none, false}, {kFileSave, two, true}, {kFilePrint, none, false}, {kFilePrint, marksOnly, true}, {kFilePrintPreview, two, true}, {kEditCopy, marksOnly, false}, {kEditPaste, none, false}, {kEditPaste, clip, true}, {12345, two, false}}) {
    EXPECT_EQ(CommandAvailable(c.id, c.state), c.offered) << c.id;
  }
}

}  // namespace
}  // namespace qv::image
