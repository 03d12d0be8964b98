// The library's string table: user-visible texts by resource number.
#pragma once

#include <string_view>

namespace qv::ui {

inline constexpr int kStringResolutionInvalid = 203;
inline constexpr int kStringInvalidSettings = 207;
inline constexpr int kStringDescriptionUnreadable = 214;
inline constexpr int kStringOutOfMemory = 215;

// Dialog resources whose titles the table also holds (the sheets' pages).
inline constexpr int kDialogPrintSettings = 318;
inline constexpr int kDialogPrintQuality = 315;
inline constexpr int kDialogColourSettings = 11;
inline constexpr int kDialogVersion = 319;
inline constexpr int kDialogPaperSettings = 320;

// The text of a string resource; empty for an unknown number.
std::u16string_view LoadUiString(int id);
// The title of a page dialog; empty for an unknown dialog.
std::u16string_view PageTitle(int dialogId);

}  // namespace qv::ui
