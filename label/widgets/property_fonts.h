// Fonts of the property pages: the installed faces the font page offers, fonts sized by their
// cell height, and the "System" font of the brush preview.
#pragma once

#include <QFont>
#include <QStringList>

#include <string>
#include <vector>

namespace qv::image {

// The scalable families fontconfig reports, in its order, that a font record can hold; then
// the Windows names the tool maps onto installed IPA fonts ("ＭＳ ゴシック", "ＭＳ Ｐゴシック").
std::vector<std::string> InstalledFaces();

// The font resized so that its cell (ascent + descent) is that many pixels.
QFont WithCellHeight(QFont font, int cellHeight);

// "System" at cell height 22 and average character width 12, normal weight.
QFont TransparentPreviewFont();

}  // namespace qv::image
