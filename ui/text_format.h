// Filling the string table's printf-style formats (%s, %d, %3d, %%) with UTF-16 arguments.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace qv::ui {

using FormatArgument = std::variant<long, std::u16string_view>;

// Each conversion takes the next argument; a missing argument or one of the other kind gives
// nothing, so a damaged format never reads past what was given.
std::u16string FormatText(std::u16string_view format, std::initializer_list<FormatArgument> arguments);

// The number as dialogs read edit texts: optional leading spaces, an optional minus sign when
// signed, then digits and nothing else; nullopt otherwise or when it does not fit in a long.
std::optional<long> ParseDialogNumber(std::u16string_view text, bool isSigned);

}  // namespace qv::ui
