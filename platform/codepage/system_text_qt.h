// System code page text to and from QString, for Qt code only.
#pragma once

#include <QString>

#include <string>

#include "platform/codepage/system_text.h"

namespace qv {

inline QString ToQString(const SystemText& text) {
  const std::u16string wide = text.toWide();
  return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

// Characters without a system code page form become "?".
inline SystemText SystemTextOf(const QString& text) {
  return SystemText::FromWide(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                  static_cast<std::size_t>(text.size())));
}

}  // namespace qv
