// Command-line text: hex bytes, numbers, option splitting and default port names.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/arguments.h"
#include "cli/default_port.h"
#include "cli/hex.h"
#include "cli/number_argument.h"

namespace qv::cli {
namespace {

// Tables of input and expected result pin down how command-line text becomes values: hex to bytes,
// numbers to integers, argument lists to words, switches and options, printer names to output file
// names. The hex and number parsers answer refused text with nullopt. ParseArguments answers with
// a false result and writes the reason to the stream it is given, so its tests compare that text
// whole. No state is shared between tests.
TEST(HexTest, BytesPrintAsLowercasePairs) {
  const std::vector<BYTE> bytes = {0x00, 0x0f, 0xa0, 0xff, 0x5c};
  EXPECT_EQ(ToHex(bytes), "000fa0ff5c");
  EXPECT_EQ(ToHex({}), "");
}

TEST(HexTest, ParsesPairsOfEitherCaseAndRefusesAnythingElse) {
  struct Case {
    const char* text;
    std::optional<std::vector<BYTE>> expected;
  };
  // Empty text is a success with no bytes, which is distinct from nullopt. "abc" fails for its odd
  // length alone, while "0x00" and "-1" have even length and fail on a character.
  const Case cases[] = {
      {"", std::vector<BYTE>{}},
      {"00", std::vector<BYTE>{0x00}},
      {"A0ff5C", std::vector<BYTE>{0xa0, 0xff, 0x5c}},
      {"0", std::nullopt},
      {"abc", std::nullopt},
      {"0g", std::nullopt},
      {"00 11", std::nullopt},
      {"0x00", std::nullopt},
      {"-1", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseHex(c.text), c.expected) << c.text;
}

TEST(NumberArgumentTest, DwordsInDecimalOrHexWithNegativesAsTwosComplement) {
  struct Case {
    const char* text;
    std::optional<std::uint32_t> expected;
  };
  // The accepted span joins the signed and unsigned 32-bit ranges, -2147483648 to 4294967295, so
  // "-1" and "4294967295" both give 0xFFFFFFFF. One step past either end is refused instead of
  // wrapping, which would turn 4294967296 into 0. A leading "+" or space is refused too, though
  // strtol would accept both.
  const Case cases[] = {
      {"0", 0u},
      {"515", 515u},
      {"4294967295", 0xFFFFFFFFu},
      {"0x203", 0x203u},
      {"0XfF", 0xFFu},
      {"-1", 0xFFFFFFFFu},
      {"-2147483648", 0x80000000u},
      {"4294967296", std::nullopt},
      {"-2147483649", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"0x", std::nullopt},
      {"+5", std::nullopt},
      {"--5", std::nullopt},
      {"-+5", std::nullopt},
      {"5 ", std::nullopt},
      {" 5", std::nullopt},
      {"1e3", std::nullopt},
      {"99999999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseDword(c.text), c.expected) << c.text;
}

TEST(NumberArgumentTest, IntegerRangeIsInclusive) {
  EXPECT_EQ(ParseInteger("-100", -100, 100), -100);
  EXPECT_EQ(ParseInteger("100", -100, 100), 100);
  EXPECT_EQ(ParseInteger("101", -100, 100), std::nullopt);
  // The digits alone are one more than INT64_MAX, so a parser that read them as a signed value and
  // negated it afterwards would overflow here.
  EXPECT_EQ(ParseInteger("-9223372036854775808", INT64_MIN, INT64_MAX), INT64_MIN);
}

TEST(ArgumentsTest, SplitsWordsSwitchesAndOptions) {
  std::ostringstream err;
  // A value may be the next argument or follow "=". The bare "--" ends the options and is dropped
  // itself, which is why "--B" comes out as a word.
  const auto parsed = ParseArguments({"A", "--json", "--model", "QV-610", "--port=file:/x", "--", "--B"},
                                     {{"--json"}, {"--model", "--port"}}, err);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->words, (std::vector<std::string>{"A", "--B"}));
  EXPECT_TRUE(parsed->has("--json"));
  ASSERT_TRUE(parsed->option("--model"));
  EXPECT_EQ(*parsed->option("--model"), "QV-610");
  EXPECT_EQ(*parsed->option("--port"), "file:/x");
  // option() returns a pointer that is null for an option not given, so callers check it before
  // dereferencing.
  EXPECT_EQ(parsed->option("--other"), nullptr);
  EXPECT_EQ(err.str(), "");
}

TEST(ArgumentsTest, RefusesWhatTheCommandDoesNotTake) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // The third case mixes the two spellings: "--model a" and "--model=b" count as the same option,
  // so the second one is a repeat.
  const Case cases[] = {
      {{"--jsn"}, "qv620: unknown option --jsn\n"},
      {{"--model"}, "qv620: --model needs a value\n"},
      {{"--model", "a", "--model=b"}, "qv620: --model given twice\n"},
      {{"--json=1"}, "qv620: --json takes no value\n"},
  };
  for (const Case& c : cases) {
    std::ostringstream err;
    EXPECT_FALSE(ParseArguments(c.args, {{"--json"}, {"--model"}}, err));
    EXPECT_EQ(err.str(), c.message);
  }
  // Named, the command's usage follows.
  std::ostringstream err;
  EXPECT_FALSE(ParseArguments({"--jsn"}, {{"--json"}, {}, "caps"}, err));
  EXPECT_EQ(err.str(), "qv620: unknown option --jsn\nusage: qv620 caps PRINTER [--json]\n");
}

TEST(ArgumentsTest, RepeatableOptionsKeepEveryValueInOrder) {
  std::ostringstream err;
  // "--set=b=2" is split at its first "=" only, which leaves "b=2" as the value.
  const auto parsed = ParseArguments({"--set", "a=1", "--model", "M", "--set=b=2"},
                                     {.options = {"--set", "--model"}, .repeatable = {"--set"}}, err);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->values("--set"), (std::vector<std::string>{"a=1", "b=2"}));
  // For a repeated option, option() gives the last value. values() also serves options that are
  // not repeatable, and is empty for one that is absent.
  EXPECT_EQ(*parsed->option("--set"), "b=2");
  EXPECT_EQ(parsed->values("--model"), (std::vector<std::string>{"M"}));
  EXPECT_TRUE(parsed->values("--port").empty());
  EXPECT_EQ(err.str(), "");
}

TEST(ArgumentsTest, TakeSeesEachArgumentInOrderAndItsRefusalStops) {
  std::vector<std::string> seen;
  // A non-empty return is the refusal, printed after "qv620: "; an empty one accepts the argument.
  // Plain words arrive with an empty name. The count comes from what was parsed earlier, without
  // the current argument: "A" sees 0 words, "B" sees 1, and the last "--model" sees 2.
  const auto take = [&seen](const ParsedArguments& before, std::string_view name, const std::string& value) {
    seen.push_back(std::string(name) + ":" + value + "/" + std::to_string(before.words.size()));
    return value == "bad" ? std::string("no bad ") + std::string(name.empty() ? "word" : name) : std::string();
  };
  std::ostringstream err;
  // The refusal comes before the unknown option after it; nothing after it is read.
  EXPECT_FALSE(ParseArguments({"A", "--model", "M", "B", "--model=bad", "--bogus"},
                              {.options = {"--model"}, .repeatable = {"--model"}, .take = take}, err));
  EXPECT_EQ(err.str(), "qv620: no bad --model\n");
  EXPECT_EQ(seen, (std::vector<std::string>{":A/0", "--model:M/1", ":B/1", "--model:bad/2"}));
  // An option given twice is refused before its value is taken.
  seen.clear();
  std::ostringstream twice;
  EXPECT_FALSE(ParseArguments({"--model", "M", "--model", "bad"}, {.options = {"--model"}, .take = take}, twice));
  EXPECT_EQ(twice.str(), "qv620: --model given twice\n");
  EXPECT_EQ(seen, (std::vector<std::string>{"--model:M/0"}));
}

TEST(ArgumentsTest, CommandsReadTheirArgumentsTheirOwnWay) {
  struct Case {
    std::vector<std::string> args;
    bool singleDashWords;
    bool asWritten;
    const char* message;  // empty: parsed, words "-x" and "--"
  };
  // singleDashWords lets "-x" through as a word but still refuses "--y". In the second case the
  // first "--" ends the options and the second becomes a word. With asWritten nothing is split at
  // "=" and "--" has no special meaning, so "--json=1" is unknown although "--json" is a switch,
  // and the message quotes the argument whole.
  const Case cases[] = {
      {{"-x"}, false, false, "qv620: unknown option -x\n"},
      {{"-x", "--", "--"}, true, false, ""},
      {{"--y"}, true, false, "qv620: unknown option --y\n"},
      {{"--y=1"}, false, false, "qv620: unknown option --y\n"},
      {{"--y=1"}, false, true, "qv620: unknown option --y=1\n"},
      {{"--json=1"}, false, true, "qv620: unknown option --json=1\n"},
      {{"--", "--"}, false, true, "qv620: unknown option --\n"},
      {{"--png"}, false, false, "qv620: --png needs a file name prefix\n"},
  };
  for (const Case& c : cases) {
    std::ostringstream err;
    // The text paired with "--png" completes the "needs" message, where an option listed by name
    // alone gets "a value".
    const auto parsed = ParseArguments(c.args,
                                       {.switches = {"--json"},
                                        .options = {{"--png", "a file name prefix"}},
                                        .singleDashWords = c.singleDashWords,
                                        .asWritten = c.asWritten},
                                       err);
    EXPECT_EQ(err.str(), c.message) << c.args[0];
    if (std::string(c.message).empty()) {
      ASSERT_TRUE(parsed);
      EXPECT_EQ(parsed->words, (std::vector<std::string>{"-x", "--"}));
    }
  }
}

TEST(DefaultPortTest, PrinterNamesCannotLeaveTheOutputDirectory) {
  struct Case {
    std::string name;
    std::string stem;
  };
  // Only a dot at the start is replaced, and both kinds of slash and control characters become
  // "_". The inner ".." of the second case stays, since with no separator left it is just part of
  // one file name. Bytes above 0x7F must pass unchanged, or UTF-8 names would be broken.
  const Case cases[] = {
      {"ZAM QV-620", "ZAM QV-620"},
      {"../../etc/passwd", "_._.._etc_passwd"},
      {"..", "_."},
      {".hidden", "_hidden"},
      {"a\\b/c", "a_b_c"},
      {"tab\there\n", "tab_here_"},
      {"", "printer"},
      {"\xE5\x90\x8D\xE5\x88\xBA", "\xE5\x90\x8D\xE5\x88\xBA"},
  };
  for (const Case& c : cases) EXPECT_EQ(SafeFileStem(c.name), c.stem) << c.name;
  EXPECT_EQ(DefaultPortFor("/store", "a/b"), "file:/store/output/a_b.prn");
}

TEST(DefaultPortTest, LongNamesAreCutAtACharacterBoundary) {
  std::string name;
  for (int i = 0; i < 100; ++i) name += "\xE5\x90\x8D";  // 300 bytes of 名
  // Each character takes 3 bytes, so a 67th would end at byte 201. Cutting inside it would leave
  // an invalid UTF-8 sequence at the end of the file name.
  const std::string stem = SafeFileStem(name);
  EXPECT_EQ(stem.size(), 198u);  // 66 whole characters
  EXPECT_EQ(stem, name.substr(0, 198));
}

}  // namespace
}  // namespace qv::cli
