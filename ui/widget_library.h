// The library of page widgets, loaded when a sheet is first shown (never for capability
// queries or conversions, which need no windows) and kept for the life of the process.
#pragma once

#include "platform/sheets/compstui.h"

namespace qv::ui {

inline constexpr char kWidgetLibrary[] = "libqv620uiwidgets.so";
inline constexpr char kWidgetPageProcedureName[] = "QvWidgetPageProcedure";

// The page procedure every page of the library's sheets gets: it hands each message to the
// widget library's procedure, loading the library on the first message. Without the library a
// page answers FALSE to everything and stays empty.
INT_PTR WidgetPageProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace qv::ui
