// The texts a dialog resource holds: each dialog's caption and its controls' labels, by dialog
// and control id. Labels that belong to no control (group boxes, units) have negative ids.
#pragma once

#include <string_view>

namespace qv::ui {

// Dialogs of the print settings page beyond the sheet's pages.
inline constexpr int kDialogPaperInfoOneHead = 348;
inline constexpr int kDialogPaperInfoTwoHead = 349;
inline constexpr int kDialogArea = 336;

// Version page (319): its static texts and the separator between them.
inline constexpr int kVersionProduct = 1100;
inline constexpr int kVersionNumber = 1101;
inline constexpr int kVersionSeparator = 1102;
inline constexpr int kVersionResolution = 1103;

// Button ids every dialog shares.
inline constexpr int kControlOk = 1;
inline constexpr int kControlCancel = 2;
// The id under which a dialog's own caption is kept.
inline constexpr int kDialogCaption = 0;

// The label of a control in a dialog (or its caption for kDialogCaption); empty when unknown.
std::u16string_view DialogText(int dialogId, int controlId);

}  // namespace qv::ui
