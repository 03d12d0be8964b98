// Texts of the driver's tables as Qt strings.
#pragma once

#include <QString>
#include <string_view>

namespace qv::ui {

inline QString ToQString(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// A resource text as a label shows it: CR LF as line breaks.
inline QString LabelText(std::u16string_view text) { return ToQString(text).replace("\r\n", "\n"); }

std::u16string FromQString(const QString& text);

}  // namespace qv::ui
