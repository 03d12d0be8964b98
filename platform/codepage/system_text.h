// Text in the system code page (CP932): the paper tool's printer and paper names, the 98/Me
// records, label texts. A type of its own so that its bytes are never taken for UTF-8 or
// passed where UTF-16 is meant; every conversion of it is here (to QString: system_text_qt.h).
#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace qv {

class SystemText {
 public:
  SystemText() = default;
  explicit SystemText(std::string bytes) : bytes_(std::move(bytes)) {}

  // Characters without a system code page form become "?".
  static SystemText FromWide(std::u16string_view wide);
  // None when a character has no system code page form.
  static std::optional<SystemText> FromUtf8(std::string_view utf8);

  const std::string& bytes() const { return bytes_; }
  const char* c_str() const { return bytes_.c_str(); }
  bool empty() const { return bytes_.empty(); }

  // Bytes that are no character of the code page become "・".
  std::u16string toWide() const;
  std::string toUtf8() const;

  friend bool operator==(const SystemText&, const SystemText&) = default;
  friend std::strong_ordering operator<=>(const SystemText& a, const SystemText& b) { return a.bytes_ <=> b.bytes_; }

 private:
  std::string bytes_;
};

}  // namespace qv
