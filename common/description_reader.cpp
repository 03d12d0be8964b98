// Splits the bytes of a printer description file into statements, one at a time.
#include "common/description_reader.h"

namespace qv {
namespace {

bool IsPrintable(unsigned char c) { return c >= 0x21 && c <= 0x7E; }
// Keywords may hold "/", options may not, since there it starts the translation.
bool IsKeywordChar(unsigned char c) { return IsPrintable(c) && c != ':'; }
bool IsOptionChar(unsigned char c) { return IsPrintable(c) && c != ':' && c != '/'; }
bool IsTranslationChar(unsigned char c) { return (IsPrintable(c) && c != ':') || c == ' ' || c == '\t'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

// Builds the result apart and moves it in only on success, so a failed call leaves text as it was.
// "A<4243>" becomes "ABC", and "<>" adds nothing.
bool DecodeDescriptionHex(std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '<') {
      out += text[i];
      continue;
    }
    std::size_t j = i + 1;
    for (; j < text.size() && text[j] != '>'; j += 2) {
      if (j + 1 >= text.size()) return false;
      const int high = HexDigit(text[j]);
      const int low = HexDigit(text[j + 1]);
      if (high < 0 || low < 0) return false;  // also an odd digit count: the pair holds '>'
      out += static_cast<char>(high * 16 + low);
    }
    if (j >= text.size()) return false;  // no closing '>'
    // i lands on the ">", which the loop's own step then passes.
    i = j;
  }
  text = std::move(out);
  return true;
}

void DescriptionStatementReader::skipBlanks() {
  while (!atEnd() && (peek() == ' ' || peek() == '\t')) ++pos_;
}

void DescriptionStatementReader::skipLine() {
  while (!atLineEnd()) ++pos_;
  // CR LF, a lone CR and a lone LF each count as one line end.
  if (!atEnd() && peek() == '\r') ++pos_;
  if (!atEnd() && peek() == '\n') ++pos_;
}

// Stops at the first refused character and leaves pos_ on it; an empty name still returns true, so
// callers test for that.
template <typename Accept>
bool DescriptionStatementReader::readName(std::string& out, Accept accept) {
  out.clear();
  while (!atEnd() && accept(static_cast<unsigned char>(peek()))) {
    // Reached only when a 41st character is accepted; a name of exactly 40 passes.
    if (out.size() == kMaxNameLength) return false;
    out += peek();
    ++pos_;
  }
  return true;
}

bool DescriptionStatementReader::readValue(DescriptionStatement& statement) {
  skipBlanks();
  if (!atEnd() && peek() == '"') {
    // The search crosses line ends, so a quoted value may span several lines.
    const std::size_t close = text_.find('"', pos_ + 1);
    if (close == std::string_view::npos) {
      pos_ = text_.size();  // an unterminated quote swallows the rest of the file
      return false;
    }
    statement.value.assign(text_.substr(pos_ + 1, close - pos_ - 1));
    statement.valueKind = DescriptionValueKind::Quoted;
    pos_ = close + 1;
    return true;
  }
  // An unquoted value ends at "/"; what follows on the line is dropped by the skipLine in next.
  const std::size_t start = pos_;
  while (!atLineEnd() && peek() != '/') ++pos_;
  std::string_view value = text_.substr(start, pos_ - start);
  // Blanks before a line end or a "/" belong to the layout, not to the value.
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  statement.value.assign(value);
  statement.valueKind = !value.empty() && value.front() == '^' ? DescriptionValueKind::Symbol
                                                               : DescriptionValueKind::Unquoted;
  return true;
}

// Walks keyword, option, translation and value in that order, resetting the statement for each
// candidate line. Apart from Failed, each result leaves pos_ at the start of a line or at the end
// of the text, ready for the next call.
DescriptionReadResult DescriptionStatementReader::next(DescriptionStatement& statement) {
  while (!atEnd()) {
    if (peek() != '*') {
      skipLine();
      continue;
    }
    ++pos_;
    if (!atEnd() && peek() == '%') {  // comment line
      skipLine();
      continue;
    }
    statement = DescriptionStatement{};
    if (!readName(statement.keyword, IsKeywordChar)) return DescriptionReadResult::Failed;
    if (statement.keyword.empty()) {
      skipLine();
      return DescriptionReadResult::Skipped;
    }
    skipBlanks();
    // valueKind stays None here, which tells this case apart from an empty value after a colon.
    if (atLineEnd()) {  // a statement without a value
      skipLine();
      return DescriptionReadResult::Statement;
    }
    if (peek() != ':') {
      if (!readName(statement.option, IsOptionChar)) return DescriptionReadResult::Failed;
      if (statement.option.empty()) {
        skipLine();
        return DescriptionReadResult::Skipped;
      }
      statement.hasOption = true;
      skipBlanks();
      if (!atEnd() && peek() == '/') {
        ++pos_;
        if (!readName(statement.translation, IsTranslationChar)) return DescriptionReadResult::Failed;
        if (statement.translation.empty()) {
          skipLine();
          return DescriptionReadResult::Skipped;
        }
        statement.hasTranslation = true;
      }
      if (atEnd() || peek() != ':') {
        skipLine();
        return DescriptionReadResult::Skipped;
      }
    }
    ++pos_;  // the colon
    const bool valueRead = readValue(statement);
    // Runs before valueRead is tested, so that a bad statement also leaves the reader on a new
    // line.
    skipLine();
    if (!valueRead) return DescriptionReadResult::Skipped;
    // The 40-character limit was applied to the raw text, hex digits included; the value itself is
    // not decoded here.
    if (statement.hasTranslation && !DecodeDescriptionHex(statement.translation)) {
      return DescriptionReadResult::Skipped;
    }
    return DescriptionReadResult::Statement;
  }
  return DescriptionReadResult::End;
}

}  // namespace qv
