// Font names the drivers use that Linux does not have, mapped to their metric twins.
#pragma once

namespace qv::graphics {

// Maps "ＭＳ ゴシック" and "System" to IPAGothic and "ＭＳ Ｐゴシック" to IPAPGothic for every
// QFont of the process. Safe to call more than once.
void InstallFontSubstitutions();

}  // namespace qv::graphics
