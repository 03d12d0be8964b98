// Label text placeholders: columns, running numbers, escaped braces and the mistakes refused.
#include "label/placeholders.h"

#include <gtest/gtest.h>

namespace qv::image {
namespace {

// "#x" starts like a running number but is looked up as a column, while {#} and {#:00} ask for the
// number.
const std::vector<std::string> kColumns = {"name", "会社", "#x"};
// Values match kColumns by index. The braces in the second one show that a filled-in value is not
// expanded again.
const std::vector<std::string> kRow = {"山田 花子", "ZAM {株}", ""};

// Doubled braces are taken from the left: in {{{name}}} the first two give {, then {name} is
// filled in, and the last two give }.
TEST(Placeholders, FillInColumnsNumbersAndBraces) {
  const struct {
    const char* text;
    long long number;
    const char* expected;
  } cases[] = {
      {"no placeholders\r\nat all", 1, "no placeholders\r\nat all"},
      {"{name} 様", 1, "山田 花子 様"},
      {"{会社}/{name}", 1, "ZAM {株}/山田 花子"},  // braces in a value stay as they are
      {"[{#x}]", 1, "[]"},                         // an empty value
      {"No.{#}", 7, "No.7"},
      {"{#:0000}", 42, "0042"},
      {"{#:00}", 12345, "12345"},  // a width is the least number of digits
      {"{#:0}-{#}", 0, "0-0"},
      {"{{name}} {{#}}", 3, "{name} {#}"},
      {"}}{{", 1, "}{"},
      {"{{{name}}}", 1, "{山田 花子}"},
      {"", 1, ""},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto text = ExpandPlaceholders(c.text, {&kColumns, &kRow, c.number}, error);
    // A refusal must end the test here, since the next check reads the text through the result.
    ASSERT_TRUE(text) << c.text << ": " << error;
    EXPECT_EQ(*text, c.expected) << c.text;
  }
}

// Messages are compared whole, so a change of wording breaks this test. Column names are
// case-sensitive: Name is refused although name exists.
TEST(Placeholders, MistakesAreRefusedWithWhatIsWrong) {
  const struct {
    const char* text;
    bool withTable;
    const char* error;
  } cases[] = {
      {"{Name}", true, "unknown column \"Name\" in {Name} (the columns are name, 会社, #x)"},
      {"{name}", false, "unknown column \"name\" in {name} (there is no table)"},
      {"{#:00x0}", true, "{#:00x0}: the width of a number is written as zeros, e.g. {#:0000}"},
      {"{#:}", true, "{#:}: the width of a number is written as zeros, e.g. {#:0000}"},
      {"a {name", true, "a { is not closed (write {{ for a brace)"},
      {"{na{me}", true, "a { is not closed (write {{ for a brace)"},
      {"name}", true, "a } without its { (write }} for a brace)"},
      {"{}", true, "{} names nothing (write {{}} for braces)"},
  };
  for (const auto& c : cases) {
    std::string error;
    const PlaceholderValues values = c.withTable ? PlaceholderValues{&kColumns, &kRow, 1} : PlaceholderValues{};
    EXPECT_FALSE(ExpandPlaceholders(c.text, values, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(Placeholders, NumbersWorkWithoutATable) {
  std::string error;
  // A refusal holds no text and would fail this comparison too. Six zeros pad 1234 to 001234 with
  // neither columns nor row.
  EXPECT_EQ(ExpandPlaceholders("S/N {#:000000}", {nullptr, nullptr, 1234}, error), "S/N 001234");
}

}  // namespace
}  // namespace qv::image
