// Qt strings back into the driver's UTF-16 text.
#include "ui/widgets/qt_text.h"

namespace qv::ui {

std::u16string FromQString(const QString& text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
}

}  // namespace qv::ui
