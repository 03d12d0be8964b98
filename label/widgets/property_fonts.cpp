// Fonts of the property pages.
#include "label/widgets/property_fonts.h"

#include <QFontDatabase>
#include <QFontMetrics>

#include <algorithm>

#include "platform/graphics/font_substitution.h"
#include "label/properties/font_page_logic.h"

namespace qv::image {
namespace {

// Builds the list of face names a font record can store, and makes fonts whose cell height, rather
// than nominal size, meets a pixel count. This table pairs a Windows face name with the family
// that must be installed before that name is offered. The list and the preview font both install
// the font substitutions before they touch any font.
struct MappedFace {
  const char* name;
  const char* installed;
};
constexpr MappedFace kMappedFaces[] = {{"ＭＳ ゴシック", "IPAGothic"}, {"ＭＳ Ｐゴシック", "IPAPGothic"}};

}  // namespace

std::vector<std::string> InstalledFaces() {
  graphics::InstallFontSubstitutions();
  std::vector<std::string> faces;
  const QStringList families = QFontDatabase::families();
  for (const QString& family : families) {
    if (!QFontDatabase::isScalable(family) || QFontDatabase::isPrivateFamily(family)) continue;
    const std::string name = family.toStdString();
    if (FontPageLogic::Storable(name) && std::find(faces.begin(), faces.end(), name) == faces.end()) faces.push_back(name);
  }
  for (const MappedFace& mapped : kMappedFaces) {
    if (families.contains(QString::fromUtf8(mapped.installed)) && std::find(faces.begin(), faces.end(), mapped.name) == faces.end())
      faces.emplace_back(mapped.name);
  }
  return faces;
}

QFont WithCellHeight(QFont font, int cellHeight) {
  cellHeight = std::max(1, cellHeight);
  font.setPixelSize(cellHeight);
  const int height = QFontMetrics(font).height();
  // One correction by the measured ratio: if 22 pixels gives a cell of 26, 22 * 22 / 26 makes the
  // new size 18. Integer division rounds down.
  if (height > 0 && height != cellHeight) font.setPixelSize(std::max(1, cellHeight * cellHeight / height));
  return font;
}

QFont TransparentPreviewFont() {
  graphics::InstallFontSubstitutions();
  QFont font = WithCellHeight(QFont(QStringLiteral("System")), 22);
  font.setWeight(QFont::Normal);
  const int average = QFontMetrics(font).averageCharWidth();
  if (average > 0) font.setStretch(std::clamp(100 * 12 / average, 1, 4000));
  return font;
}

}  // namespace qv::image
