// Windows colour values (0x00BBGGRR, red in the low byte) to Qt colours and back.
#pragma once

#include <QColor>
#include <cstdint>

namespace qv::graphics {

// The top byte of the value is not looked at.
inline QColor QColorOfValue(std::uint32_t value) {
  return QColor(static_cast<int>(value & 0xff), static_cast<int>((value >> 8) & 0xff),
                static_cast<int>((value >> 16) & 0xff));
}

// The colour's red, green and blue; its alpha is dropped.
inline std::uint32_t ValueOfQColor(const QColor& colour) {
  return static_cast<std::uint32_t>(colour.red()) | static_cast<std::uint32_t>(colour.green()) << 8 |
         static_cast<std::uint32_t>(colour.blue()) << 16;
}

}  // namespace qv::graphics
