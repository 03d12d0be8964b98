// The ribbon colours offered by name wherever a head colour is chosen from a list (the CUPS
// options, the command line), with the COLORREF each stands for.
#pragma once

#include "platform/base/wintypes.h"

namespace qv {

struct RibbonColour {
  const char* keyword;   // English name, as typed and as a PPD choice
  const char* japanese;  // the name shown to users
  COLORREF value;        // 0x00BBGGRR
};

inline constexpr RibbonColour kRibbonColours[] = {
    {"Black", "黒", 0x000000},      {"Red", "赤", 0x0000FF},      {"Blue", "青", 0xFF0000},
    {"Green", "緑", 0x00FF00},      {"Yellow", "黄", 0x00FFFF},   {"Magenta", "マゼンタ", 0xFF00FF},
    {"Cyan", "シアン", 0xFFFF00},   {"Gold", "金", 0x00A5DA},     {"Silver", "銀", 0xC0C0C0},
    {"White", "白", 0xFFFFFF},
};

}  // namespace qv
