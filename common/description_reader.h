// Splits the bytes of a printer description file into statements, one at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

enum class DescriptionValueKind { None,
                                  Quoted,
                                  Unquoted,
                                  Symbol };

struct DescriptionStatement {
  std::string keyword;
  std::string option;       // empty when the statement has none
  std::string translation;  // hex substrings decoded
  bool hasOption = false;
  bool hasTranslation = false;
  DescriptionValueKind valueKind = DescriptionValueKind::None;
  std::string value;  // without the quotes; unquoted values without trailing blanks
};

enum class DescriptionReadResult {
  Statement,  // a well-formed statement was read
  Skipped,    // a malformed statement was passed over; reading goes on
  End,        // no more statements
  Failed,     // a keyword, option or translation longer than 40 characters
};

class DescriptionStatementReader {
 public:
  static constexpr std::size_t kMaxNameLength = 40;

  explicit DescriptionStatementReader(std::string_view text) : text_(text) {}

  // Reads the next statement into statement (left in an unspecified state unless Statement).
  DescriptionReadResult next(DescriptionStatement& statement);

 private:
  bool atEnd() const { return pos_ >= text_.size(); }
  char peek() const { return text_[pos_]; }
  bool atLineEnd() const { return atEnd() || peek() == '\n' || peek() == '\r'; }
  void skipBlanks();
  void skipLine();
  // Reads characters accepted by accept; false when more than kMaxNameLength were found.
  template <typename Accept>
  bool readName(std::string& out, Accept accept);
  bool readValue(DescriptionStatement& statement);

  std::string_view text_;
  std::size_t pos_ = 0;
};

// Decodes the "<hex>" substrings of a translation in place; false on a malformed substring.
bool DecodeDescriptionHex(std::string& text);

}  // namespace qv
