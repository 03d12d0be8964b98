// The library's string table: user-visible texts by resource number.
#pragma once

#include <string_view>

namespace qv::ui {

inline constexpr int kStringResolutionInvalid = 203;
inline constexpr int kStringInvalidSettings = 207;
inline constexpr int kStringDescriptionUnreadable = 214;
inline constexpr int kStringOutOfMemory = 215;

// Print settings page and its dialogs.
inline constexpr int kStringRibbonTypeFirst = 610;  // 610 + ribbon type
inline constexpr int kStringPaperTypeFirst = 2100;  // 2100 + paper type
inline constexpr int kStringContentsType = 2000;    // left part of the paper contents
inline constexpr int kStringContentsWidth = 2001;
inline constexpr int kStringContentsTopMargin = 2002;
inline constexpr int kStringContentsLeftMargin = 2003;
inline constexpr int kStringContentsOverallHorizontal = 2004;
inline constexpr int kStringContentsHead1Horizontal = 2006;
inline constexpr int kStringContentsHead2Horizontal = 2008;
inline constexpr int kStringContentsOneHeadHorizontal = 2010;
inline constexpr int kStringContentsLength = 2020;  // right part
inline constexpr int kStringContentsBottomMargin = 2021;
inline constexpr int kStringContentsRightMargin = 2022;
inline constexpr int kStringContentsOverallVertical = 2023;
inline constexpr int kStringContentsHead1Vertical = 2024;
inline constexpr int kStringContentsHead2Vertical = 2025;
inline constexpr int kStringContentsOneHeadVertical = 2026;
inline constexpr int kStringToolRunning = 2530;
inline constexpr int kStringPaperInfoTitle = 2531;
inline constexpr int kStringAreaInvalid = 2532;
inline constexpr int kStringErrorTitle = 2533;
// Rows of the print quality page's combos and the colour page's draw types.
inline constexpr int kStringQualityFirst = 2200;          // 2200–2201
inline constexpr int kStringRibbonSaveFirst = 2210;       // 2210–2213
inline constexpr int kStringTransferFirst = 2220;         // 2220–2221
inline constexpr int kStringHalftoneFirst = 2230;         // 2230–2231
inline constexpr int kStringDrawTypeFirst = 2300;         // 2300–2304, the two-head model
inline constexpr int kStringOneHeadDrawTypeFirst = 2310;  // 2310–2311, the one-head model
// Starting the paper settings tool while the paper information is open.
inline constexpr int kStringPaperInfoOpen = 2540;
inline constexpr int kStringToolStartTitle = 2541;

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
