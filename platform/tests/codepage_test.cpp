// Code page conversions: the Japanese characters Windows text relies on, and the size contracts.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/lasterror.h"
#include "platform/codepage/codepage.h"

namespace {

// Drives the code page conversions through the raw MultiByteToWideChar and WideCharToMultiByte
// calls and through the qv helpers on top of them. Tables of Pair values are converted in both
// directions, so each row checks bytes to units and units to bytes. The remaining tests fix the
// size rules, the error codes, the replacement characters and the refused arguments. CP_ACP is
// expected to behave as code page 932 throughout, whatever the host's locale.
struct Pair {
  const char* label;
  std::string bytes;
  std::u16string wide;
};

// Rows where a generic Shift_JIS table would differ from Windows: 81 60 must give U+FF5E, not
// U+301C, and 5C must stay a backslash, not a yen sign. The longest row is 8 bytes or 4 units, so
// the 16-element buffers in the test have room to spare.
const Pair kCp932Pairs[] = {
    {"wave dash", "\x81\x60", u"\uFF5E"},
    {"full-width hyphen-minus", "\x81\x7C", u"\uFF0D"},
    {"circled one", "\x87\x40", u"\u2460"},
    {"parenthesised kabushiki", "\x87\x8A", u"\u3231"},
    {"ladder-high taka", "\xFB\xFC", u"\u9AD9"},
    {"half-width katakana", "\xBA\xCB\xDF-", u"\uFF7A\uFF8B\uFF9F-"},
    {"backslash and tilde stay ASCII", "\x5C\x7E", u"\\~"},
    {"kanji", "\x8E\xA9\x93\xAE\x8B\x8B\x8E\x86", u"\u81EA\u52D5\u7D66\u7D19"},
    {"mixed ASCII", "A4\x81\x40", u"A4\u3000"},
};

TEST(CodePage, Cp932PairsConvertBothWays) {
  for (const auto& pair : kCp932Pairs) {
    SCOPED_TRACE(pair.label);
    WCHAR wide[16] = {};
    // The strict flag makes a byte without a mapping fail the call instead of turning into a
    // replacement character.
    const int units = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, pair.bytes.data(),
                                          static_cast<int>(pair.bytes.size()), wide, 16);
    // A failed call yields an empty string here, so it shows up as a mismatch; the raw result as a
    // length could be negative.
    EXPECT_EQ(std::u16string(wide, units > 0 ? units : 0), pair.wide);
    char bytes[16] = {};
    // Starts as TRUE so that the later check proves the call itself cleared it.
    BOOL usedDefault = TRUE;
    const int length = WideCharToMultiByte(CP_ACP, 0, pair.wide.data(),
                                           static_cast<int>(pair.wide.size()), bytes, 16,
                                           nullptr, &usedDefault);
    EXPECT_EQ(std::string(bytes, length > 0 ? length : 0), pair.bytes);
    EXPECT_FALSE(usedDefault);
    EXPECT_EQ(qv::AnsiToWide(pair.bytes), pair.wide);
    EXPECT_EQ(qv::WideToAnsi(pair.wide), pair.bytes);
  }
}

TEST(CodePage, Utf8PairsConvertBothWays) {
  const Pair pairs[] = {{"kanji", "\xE9\xAB\x99", u"\u9AD9"},
                        {"outside the basic plane", "\xF0\x9F\x98\x80", u"\U0001F600"},
                        {"ASCII", "abc", u"abc"}};
  for (const auto& pair : pairs) {
    SCOPED_TRACE(pair.label);
    EXPECT_EQ(qv::Utf8ToWide(pair.bytes), pair.wide);
    EXPECT_EQ(qv::WideToUtf8(pair.wide), pair.bytes);
    WCHAR wide[8] = {};
    // Length -1 counts the terminator in the result: the character outside the basic plane is 4
    // bytes, becomes a surrogate pair, and the call returns 3.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, pair.bytes.data(), -1, wide, 8),
              static_cast<int>(pair.wide.size() + 1));
    EXPECT_EQ(std::u16string(wide), pair.wide);
  }
}

TEST(CodePage, MinusOneLengthIncludesTheTerminator) {
  // The filler shows where writing stops: 82 A0 and its terminator fill two units, and the third
  // must stay untouched.
  WCHAR wide[4] = {u'x', u'x', u'x', u'x'};
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "\x82\xA0", -1, wide, 4), 2);
  EXPECT_EQ(wide[0], u'\u3042');
  EXPECT_EQ(wide[1], u'\0');
  EXPECT_EQ(wide[2], u'x');

  char bytes[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u3042", -1, bytes, 4, nullptr, nullptr), 3);
  // The explicit length 4 is needed because the expected bytes contain a zero in the middle.
  EXPECT_EQ(std::string(bytes, 4), std::string("\x82\xA0\0x", 4));
}

TEST(CodePage, ZeroOutputSizeOnlyMeasures) {
  // A size of zero must leave even a valid output pointer unwritten.
  WCHAR untouched[2] = {u'x', u'x'};
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "\x82\xA0\x82\xA2", 4, untouched, 0), 2);
  EXPECT_EQ(untouched[0], u'x');
  // Two half-width katakana, one byte each, plus the terminator make 3 units.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "\xBA\xCB", -1, nullptr, 0), 3);
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u3042\u3044", 2, nullptr, 0, nullptr, nullptr), 4);
  // U+3042 takes three bytes in UTF-8, and the terminator makes it 4.
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u3042", -1, nullptr, 0, nullptr, nullptr), 4);
}

TEST(CodePage, TooSmallOutputFailsWithInsufficientBuffer) {
  WCHAR wide[1];
  // Cleared first, so that the code read below can only come from this call.
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "ab", 2, wide, 1), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);

  // Only whole characters are written: the second double-byte character does not fit.
  char bytes[3] = {'x', 'x', 'x'};
  SetLastError(0);
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u81EA\u52D5", 2, bytes, 3, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  // A failed call may leave partial output: the first kanji takes two bytes, and the one byte left
  // over keeps its filler.
  EXPECT_EQ(std::string(bytes, 3), "\x8E\xA9x");
}

TEST(CodePage, InvalidBytes) {
  // Three single bytes without a mapping, a double-byte pair without one, and a lead byte cut off
  // by the end of the input.
  const std::string invalid[] = {"\x80", "\xA0", "\xFD", "\x85\x40", "a\x81"};
  for (const auto& bytes : invalid) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    WCHAR wide[8];
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(),
                                  static_cast<int>(bytes.size()), wide, 8),
              0);
    EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
  }
  // Without the flag each bad byte shows as the middle dot.
  EXPECT_EQ(qv::AnsiToWide("a\x80"
                           "b"),
            u"a\u30FBb");
  EXPECT_EQ(qv::AnsiToWide("a\x81"), u"a\u30FB");
  // C3 opens a two-byte sequence but the parenthesis cannot continue it, so only C3 is replaced
  // and the parenthesis survives.
  EXPECT_EQ(qv::Utf8ToWide("a\xC3(b"), u"a\uFFFD(b");

  WCHAR wide[8];
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "\xC3(", 2, wide, 8), 0);
  EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
}

TEST(CodePage, UnmappableCharactersBecomeTheDefault) {
  char bytes[8] = {};
  BOOL usedDefault = FALSE;
  // Four units go in because the emoji is a surrogate pair, yet it counts as one character and
  // gives a single question mark.
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"a\U0001F600b", 4, bytes, 8, nullptr, &usedDefault),
            3);
  EXPECT_EQ(std::string(bytes, 3), "a?b");
  EXPECT_TRUE(usedDefault);
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u00E9", 1, bytes, 8, "*", nullptr), 1);
  EXPECT_EQ(bytes[0], '*');
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u00E9", 1, bytes, 8, "\x81\x45", nullptr), 2);
  EXPECT_EQ(std::string(bytes, 2), "\x81\x45");  // a double-byte default stays whole
  // A lone surrogate has no UTF-8 form either.
  EXPECT_EQ(qv::WideToUtf8(u"a\xD800"
                           u"b"),
            "a\xEF\xBF\xBD"
            "b");
}

TEST(CodePage, BadArgumentsAreRefused) {
  WCHAR wide[4];
  char bytes[4];
  struct Case {
    const char* label;
    int result;
  };
  // The calls run while this table is being built; the loop only compares the stored results, and
  // the label tells which refusal went wrong.
  const Case cases[] = {
      {"unknown code page", MultiByteToWideChar(1252, 0, "a", 1, wide, 4)},
      {"null input", MultiByteToWideChar(CP_ACP, 0, nullptr, 1, wide, 4)},
      {"zero input length", MultiByteToWideChar(CP_ACP, 0, "a", 0, wide, 4)},
      {"null output with a size", MultiByteToWideChar(CP_ACP, 0, "a", 1, nullptr, 4)},
      {"default char with UTF-8", WideCharToMultiByte(CP_UTF8, 0, u"a", 1, bytes, 4, "?", nullptr)},
      {"negative output size", WideCharToMultiByte(CP_ACP, 0, u"a", 1, bytes, -2, nullptr, nullptr)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.result, 0);
  }
}

TEST(CodePage, WideLengthStopsAtTheArrayEnd) {
  const WCHAR full[3] = {u'a', u'b', u'c'};
  EXPECT_EQ(qv::WideLength(full, 3), 3u);
  // The limit of 8 is larger than the literal, so the terminator has to end the count before the
  // limit does.
  EXPECT_EQ(qv::WideLength(u"ab", 8), 2u);
  EXPECT_EQ(qv::WideLength(nullptr, 8), 0u);
}

}  // namespace
