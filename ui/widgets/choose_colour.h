// The colour chooser of the pages, in the shape drivers call it: Qt's colour dialog with a
// preselected colour and the caller's 16 custom colours, written back after OK.
#pragma once

#include "platform/base/wintypes.h"

namespace qv::ui {

inline constexpr DWORD CC_RGBINIT = 0x00000001;
inline constexpr DWORD CC_FULLOPEN = 0x00000002;
// Object name of the chooser's window.
inline constexpr char kChooseColourName[] = "ChooseColor";

struct CHOOSECOLORW {
  DWORD lStructSize;
  HWND hwndOwner;  // the owning widget (QWidget*), or null
  HWND hInstance;
  COLORREF rgbResult;
  COLORREF* lpCustColors;  // 16 colours
  DWORD Flags;
  LPARAM lCustData;
  void* lpfnHook;
  LPCWSTR lpTemplateName;
};

// Runs the chooser modally; TRUE after OK with rgbResult and the custom colours set, FALSE
// after cancel with both unchanged.
BOOL ChooseColorW(CHOOSECOLORW* choose);

}  // namespace qv::ui
