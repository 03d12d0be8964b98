// Parsing printer description files: statements, keyword handling, merging and defaults.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "common/description.h"
#include "common/tests/description_test_files.h"

namespace qv {
namespace {

using testing::DescriptionScratch;

// Each parse overwrites the same TEST.PPD, so a test that needs two descriptions relies on the
// first one no longer depending on its file. The string_view carries its length, which lets texts
// with NUL bytes reach the file whole. A failed parse gives null.
class DescriptionParseTest : public ::testing::Test {
 protected:
  std::unique_ptr<Description> parse(std::string_view text) {
    return ParseDescription(scratch_.write("TEST.PPD", text));
  }
  DescriptionScratch scratch_;
};

// 0x31C3 is the published check value of CRC-16 with polynomial 0x1021, initial value 0 and no bit
// reflection (XMODEM) for "123456789". With that initial value, no input at all gives 0, and the
// null pointer is then not read.
TEST(DescriptionChecksumTest, KnownValues) {
  const std::string check = "123456789";
  EXPECT_EQ(DescriptionChecksum(reinterpret_cast<const std::uint8_t*>(check.data()), check.size()), 0x31C3);
  const std::uint8_t a = 'A';
  EXPECT_EQ(DescriptionChecksum(&a, 1), 0x58E5);
  EXPECT_EQ(DescriptionChecksum(nullptr, 0), 0);
}

TEST_F(DescriptionParseTest, ChecksumCoversEveryByte) {
  const std::string text = testing::ReadBytes(testing::ShippedDescription("QV620.PPD"));
  ASSERT_FALSE(text.empty());
  const auto original = parse(text);
  ASSERT_TRUE(original);
  // This ties the parsed checksum to DescriptionChecksum over the same bytes, so the loop below
  // can compare checksums directly instead of parsing each variant.
  EXPECT_EQ(original->checksum(),
            DescriptionChecksum(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  // A 16-bit CRC detects any change confined to one byte, so no position can fail here through a
  // chance collision.
  for (std::size_t i = 0; i < text.size(); ++i) {
    for (unsigned char flip : {0x01, 0x80}) {
      std::string changed = text;
      changed[i] = static_cast<char>(changed[i] ^ flip);
      EXPECT_NE(DescriptionChecksum(reinterpret_cast<const std::uint8_t*>(changed.data()), changed.size()),
                original->checksum())
          << "byte " << i;
    }
  }
  // The checksum is taken even from bytes outside any statement.
  const auto withComment = parse(text + "*% one more comment\n");
  ASSERT_TRUE(withComment);
  EXPECT_NE(withComment->checksum(), original->checksum());
}

TEST(DescriptionShippedTest, BothModels) {
  struct Case {
    const char* file;
    int model;
  } cases[] = {{"QV620.PPD", 1}, {"QV610.PPD", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto d = ParseDescription(testing::ShippedDescription(c.file));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->modelCode(), c.model);
    EXPECT_TRUE(d->colorDevice());
    // The fallback is 300, so 600 shows that the resolution was really taken from the file.
    EXPECT_EQ(d->defaultResolution(), 600);
    EXPECT_TRUE(d->resolutionListed(600));
    EXPECT_FALSE(d->resolutionListed(300));
    EXPECT_FALSE(d->hasDuplex());
    const DescriptionFeature* slots = d->feature(kFeatureInputSlot);
    ASSERT_TRUE(slots);
    ASSERT_EQ(slots->options.size(), 1u);
    EXPECT_EQ(slots->options[0].name, "FormSource");
    // The translation stays in the file's own Shift-JIS bytes, two for each of the four
    // characters; the parser does not convert it to UTF-8.
    EXPECT_EQ(slots->options[0].translation, "\x8E\xA9\x93\xAE\x8B\x8B\x8E\x86");  // 自動給紙
    EXPECT_EQ(slots->options[0].value, "<</ManualFeed false>>setpagedevice");
    EXPECT_EQ(slots->options[0].requiresPageRegion, 1);
    // For this feature the default is an index into options, not a value.
    EXPECT_EQ(slots->defaultValue, 0);
    const DescriptionFeature* resolution = d->feature(kFeatureResolution);
    ASSERT_TRUE(resolution);
    ASSERT_EQ(resolution->options.size(), 1u);
    // value2 holds what a SetResolution statement gives for the option, apart from the value of
    // its Resolution statement.
    EXPECT_EQ(resolution->options[0].value2, "600");
  }
}

// An empty text gives model 1, colour, 300 dpi and no listed resolution, so a row that expects
// just these shows that its statement was ignored. Rejected statements do not use up the keyword:
// after "two" the later "2" still counts, while after a valid "2" the "1" is dropped.
TEST_F(DescriptionParseTest, ModelColourAndResolution) {
  struct Case {
    const char* text;
    // The number read from the text, with a negative one stored as 0: "-3" gives 0, not the
    // fallback 1.
    int model;
    bool colour;
    // A stated default needs some resolution option, but not a matching one: 600dpi with only
    // 300dpi listed stays 600, and with nothing listed gives 300. Without a stated default the
    // first option decides, so 300dpi before 600dpi gives 300. A name without a number, such as
    // "high", gives 300 as well.
    int resolution;
    // These two follow the options alone, not the default. A SetResolution statement is enough to
    // list its resolution.
    bool lists300;
    bool lists600;
  } cases[] = {
      {"", 1, true, 300, false, false},
      {"*LanguageLevel: \"2\"\n", 2, true, 300, false, false},
      {"*LanguageLevel: 2\n", 2, true, 300, false, false},
      {"*LanguageLevel: \"1\"\n", 1, true, 300, false, false},
      {"*LanguageLevel: \"-3\"\n", 0, true, 300, false, false},
      {"*LanguageLevel: \"two\"\n*LanguageLevel: \"2\"\n", 2, true, 300, false, false},  // no digit: not taken
      {"*LanguageLevel: \"2\"\n*LanguageLevel: \"1\"\n", 2, true, 300, false, false},    // taken once
      {"*?LanguageLevel: \"2\"\n", 1, true, 300, false, false},
      {"*%LanguageLevel: \"2\"\n", 1, true, 300, false, false},
      {" *LanguageLevel: \"2\"\n", 1, true, 300, false, false},
      {"*LanguageLevel: \"2\n", 1, true, 300, false, false},   // unterminated quote
      {"*LanguageLevel: ^Two\n", 1, true, 300, false, false},  // symbol value
      {"*ColorDevice: False\n", 1, false, 300, false, false},
      {"*ColorDevice: False \t\r\n", 1, false, 300, false, false},
      {"*ColorDevice: Grey\n", 1, false, 300, false, false},
      {"*ColorDevice: \"False\"\n", 1, true, 300, false, false},    // must be unquoted
      {"*ColorDevice:\n", 1, true, 300, false, false},              // must be non-empty
      {"*ColorDevice False: False\n", 1, true, 300, false, false},  // takes no option
      {"*ColorDevice: True\n*ColorDevice: False\n", 1, true, 300, false, false},
      {"*DefaultResolution: 600dpi\n*Resolution 300dpi: \"a\"\n*Resolution 600dpi: \"b\"\n", 1, true, 600, true,
       true},
      {"*Resolution 300dpi: \"a\"\n*Resolution 600dpi: \"b\"\n", 1, true, 300, true, true},
      {"*DefaultResolution: 600dpi\n", 1, true, 300, false, false},  // a default without options
      {"*DefaultResolution: 600dpi\n*SetResolution 600dpi: \"600\"\n", 1, true, 600, false, true},
      {"*DefaultResolution: high\n*Resolution high: \"a\"\n", 1, true, 300, false, false},
      {"*DefaultResolution: 600dpi\n*DefaultResolution: 300dpi\n*Resolution 300dpi: \"a\"\n", 1, true, 600, true,
       false},
      // A missing colon skips that statement only.
      {"*Resolution 300dpi \"a\"\n*Resolution 600dpi: \"b\"\n*LanguageLevel: \"2\"\n", 2, true, 600, false, true},
      {"*Resolution 300dpi\n*LanguageLevel: \"2\"\n", 2, true, 300, false, false},
      {"*Resolution: \"a\"\n", 1, true, 300, false, false},     // needs an option
      {"*Resolution 600dpi: a\n", 1, true, 300, false, false},  // needs a quoted value
      {"*LanguageLevel: \"2\"\r\n*ColorDevice: False\r\n", 2, false, 300, false, false},
      {"*LanguageLevel: \"2\"\r*ColorDevice: False\r", 2, false, 300, false, false},
      {"*End\n*LanguageLevel: \"2\"\n*End\n", 2, true, 300, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto d = parse(c.text);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->modelCode(), c.model);
    EXPECT_EQ(d->colorDevice(), c.colour);
    EXPECT_EQ(d->defaultResolution(), c.resolution);
    EXPECT_EQ(d->resolutionListed(300), c.lists300);
    EXPECT_EQ(d->resolutionListed(600), c.lists600);
  }
}

// The limit of 40 characters applies separately to the keyword, the option and the translation.
// Unlike a malformed statement, which is skipped, one name of 41 rejects the whole file, even in a
// "*?" statement that would otherwise have no effect.
TEST_F(DescriptionParseTest, OverlongNamesFailTheWholeParse) {
  const std::string forty(40, 'K');
  const std::string fortyOne(41, 'K');
  struct Case {
    std::string text;
    bool parses;
  } cases[] = {
      {"*" + forty + ": x\n", true},
      {"*" + fortyOne + ": x\n", false},
      {"*?" + fortyOne + ": x\n", false},
      {"*InputSlot " + forty + ": \"x\"\n", true},
      {"*InputSlot " + fortyOne + ": \"x\"\n", false},
      {"*InputSlot A/" + forty + ": \"x\"\n", true},
      {"*InputSlot A/" + fortyOne + ": \"x\"\n", false},
      {"*InputSlot A: \"" + std::string(5000, 'v') + "\"\n", true},  // values have no limit
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse(c.text) != nullptr, c.parses);
  }
  EXPECT_FALSE(ParseDescription(scratch_.dir() / "MISSING.PPD"));
  // Opening a directory for reading can succeed on POSIX and fail only at the first read, so a
  // failed read has to give null as well.
  EXPECT_FALSE(ParseDescription(scratch_.dir()));
}

// Each pair of hex digits between angle brackets becomes one byte: <31><3233> gives "1" and "23",
// hence "Tray 123". Digits may be in either case, but an odd count, a blank or a missing closing
// bracket is invalid. A ">" with no "<" before it is ordinary text.
TEST_F(DescriptionParseTest, TranslationHexSubstrings) {
  struct Case {
    const char* translation;
    bool valid;
    std::string decoded;
  } cases[] = {
      {"Tray <31><3233>", true, "Tray 123"},
      {"<8ea9>x", true, "\x8E\xA9x"},
      {"a>b", true, "a>b"},
      {"<>", true, ""},
      {"<3>", false, ""},
      {"<zz>", false, ""},
      {"<41 42>", false, ""},
      {"<4142", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.translation);
    const auto d = parse(std::string("*InputSlot A/") + c.translation + ": \"v\"\n*LanguageLevel: \"2\"\n");
    ASSERT_TRUE(d);
    // This statement follows the tested one, so reading it shows that a bad translation does not
    // stop the parse.
    EXPECT_EQ(d->modelCode(), 2);
    const DescriptionFeature* slots = d->feature(kFeatureInputSlot);
    // A bad translation discards its whole statement, value included. No other statement names
    // InputSlot, so the feature is then missing altogether.
    ASSERT_EQ(slots != nullptr, c.valid);
    if (!slots) continue;
    ASSERT_EQ(slots->options.size(), 1u);
    // "<>" decodes to an empty string but still counts as a translation; the flag keeps that apart
    // from an option without one.
    EXPECT_TRUE(slots->options[0].hasTranslation);
    EXPECT_EQ(slots->options[0].translation, c.decoded);
  }
}

TEST_F(DescriptionParseTest, QuotedValuesSpanLines) {
  const auto d = parse(
      "*InputSlot A/Tray: \"line one\n*LanguageLevel: \"")  // the quote closes on the second line
      ;
  ASSERT_TRUE(d);
  // The second line lies inside the quoted value, so it is not a statement and the model keeps its
  // fallback.
  EXPECT_EQ(d->modelCode(), 1);
  ASSERT_TRUE(d->feature(kFeatureInputSlot));
  EXPECT_EQ(d->feature(kFeatureInputSlot)->options[0].value, "line one\n*LanguageLevel: ");

  // The line break stays in the value as it stands, CR and LF both. Whatever follows the closing
  // quote is skipped up to the end of the line, and parsing resumes with the next statement.
  const auto e = parse("*ManualFeed True: \"a\r\nb\" trailing text\n*LanguageLevel: \"2\"\n");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->modelCode(), 2);
  ASSERT_TRUE(e->feature(kFeatureManualFeed));
  EXPECT_EQ(e->feature(kFeatureManualFeed)->options[0].value, "a\r\nb");
}

// Statements with the same option name fill one option, and each field keeps the first content it
// gets. A has no translation at first, so "Late" is taken from its second statement, while the
// value stays "first" and "Later" comes too late.
TEST_F(DescriptionParseTest, OptionsMergeByName) {
  const auto d = parse(
      "*InputSlot A: \"first\"\n"
      "*InputSlot B/Bee: \"bee\"\n"
      "*InputSlot A/Late: \"second\"\n"
      "*InputSlot A/Later: \"third\"\n"
      "*InputSlot B/Other: \"other\"\n");
  ASSERT_TRUE(d);
  const DescriptionFeature* slots = d->feature(kFeatureInputSlot);
  ASSERT_TRUE(slots);
  // Five statements make two options, in the order in which the names first appear.
  ASSERT_EQ(slots->options.size(), 2u);
  EXPECT_EQ(slots->options[0].name, "A");
  EXPECT_EQ(slots->options[0].translation, "Late");
  EXPECT_EQ(slots->options[0].value, "first");
  EXPECT_EQ(slots->options[1].translation, "Bee");
  EXPECT_EQ(slots->options[1].value, "bee");
}

// The default may stand before or after the options it names, so it can only be resolved once they
// are known. Of two defaults the first counts: B, then A, gives B's index 1.
TEST_F(DescriptionParseTest, DefaultsResolveToOptionIndexes) {
  struct Case {
    const char* text;
    int expected;
  } cases[] = {
      {"*InputSlot A: \"\"\n*InputSlot B: \"\"\n*DefaultInputSlot: B\n", 1},
      {"*DefaultInputSlot: B\n*InputSlot A: \"\"\n*InputSlot B: \"\"\n", 1},
      {"*DefaultInputSlot: B\n*DefaultInputSlot: A\n*InputSlot A: \"\"\n*InputSlot B: \"\"\n", 1},
      {"*DefaultInputSlot: C\n*InputSlot A: \"\"\n*InputSlot B: \"\"\n", 0},
      {"*InputSlot A: \"\"\n*InputSlot B: \"\"\n", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto d = parse(c.text);
    ASSERT_TRUE(d);
    ASSERT_TRUE(d->feature(kFeatureInputSlot));
    // Index 0 is also the answer for an unknown name such as C and for no default at all, so the
    // result alone does not tell whether a default was stated.
    EXPECT_EQ(d->feature(kFeatureInputSlot)->defaultValue, c.expected);
  }
}

// A Default or Set statement creates its feature just as an option does. Resolution therefore
// ranks by the SetResolution line, and InstalledMemory exists through its default alone, under the
// index for names without one of their own.
TEST_F(DescriptionParseTest, FeaturesInOrderOfFirstAppearance) {
  const auto d = parse(
      "*DefaultInstalledMemory: 8MB\n"
      "*Duplex None: \"\"\n"
      "*Collate True: \"on\"\n"
      "*DefaultManualFeed: False\n"
      "*SetResolution 600dpi: \"600\"\n"
      "*Resolution 600dpi: \"res\"\n"
      "*SetResolution 600dpi: \"later\"\n");
  ASSERT_TRUE(d);
  const auto& features = d->features();
  ASSERT_EQ(features.size(), 5u);
  const char* names[] = {"InstalledMemory", "Duplex", "Collate", "ManualFeed", "Resolution"};
  const int indexes[] = {kFeatureOther, kFeatureDuplex, kFeatureCollate, kFeatureManualFeed, kFeatureResolution};
  for (std::size_t i = 0; i < features.size(); ++i) {
    EXPECT_EQ(features[i].name, names[i]);
    EXPECT_EQ(features[i].index, indexes[i]);
  }
  EXPECT_EQ(d->feature(kFeatureInputSlot), nullptr);
  // feature() points into the description's own list and returns no copy, so the pointer must not
  // outlive the description.
  EXPECT_EQ(d->feature(kFeatureDuplex), &features[1]);
  EXPECT_TRUE(d->hasDuplex());
  EXPECT_TRUE(d->offersCollate(true));
  EXPECT_FALSE(d->offersCollate(false));
  // A default without options leaves an empty list, so callers have to check it before they take
  // the first option.
  EXPECT_TRUE(d->feature(kFeatureManualFeed)->options.empty());
  const DescriptionOption& resolution = d->feature(kFeatureResolution)->options.at(0);
  // SetResolution creates the option and Resolution then fills in its value. The second
  // SetResolution finds value2 already set and changes nothing.
  EXPECT_EQ(resolution.value, "res");
  EXPECT_EQ(resolution.value2, "600");
  EXPECT_EQ(d->defaultResolution(), 600);

  const auto none = parse("*DefaultDuplex: None\n*DefaultCollate: True\n");
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->hasDuplex());  // the feature exists but offers nothing
  EXPECT_FALSE(none->offersCollate(true));
}

// Options start out with 1. For a named option the last statement wins, unlike options and
// defaults, where the first does: False and then True gives 1. A statement for All outranks the
// named ones in either order, so All: True still gives 1 for A after a later A: False.
TEST_F(DescriptionParseTest, RequiresPageRegion) {
  const std::string slots = "*InputSlot A: \"\"\n*InputSlot B: \"\"\n";
  struct Case {
    std::string text;
    int a;
    int b;
  } cases[] = {
      {slots, 1, 1},
      {slots + "*RequiresPageRegion A: False\n", 0, 1},
      {slots + "*RequiresPageRegion A: False\n*RequiresPageRegion A: True\n", 1, 1},
      {"*RequiresPageRegion A: False\n" + slots, 0, 1},
      {"*RequiresPageRegion All: True\n" + slots + "*RequiresPageRegion A: False\n", 1, 1},
      {slots + "*RequiresPageRegion B: True\n*RequiresPageRegion All: False\n", 0, 0},
      {slots + "*RequiresPageRegion A: \"False\"\n", 1, 1},  // must be unquoted
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto d = parse(c.text);
    ASSERT_TRUE(d);
    const DescriptionFeature* feature = d->feature(kFeatureInputSlot);
    ASSERT_TRUE(feature);
    ASSERT_EQ(feature->options.size(), 2u);
    EXPECT_EQ(feature->options[0].requiresPageRegion, c.a);
    EXPECT_EQ(feature->options[1].requiresPageRegion, c.b);
  }
}

// Cut-off and scrambled files end in a description or in none, never outside the text.
TEST_F(DescriptionParseTest, MalformedTextNeverCrashes) {
  const std::string text = testing::ReadBytes(testing::ShippedDescription("QV620.PPD"));
  ASSERT_FALSE(text.empty());
  for (std::size_t length = 0; length <= text.size(); ++length) {
    // Each prefix must parse, the empty one included: cutting the text cannot lengthen a name, and
    // a statement left incomplete is only skipped.
    EXPECT_TRUE(parse(text.substr(0, length))) << "length " << length;
  }
  const char specials[] = {'*', '%', '"', '/', ':', '<', '>', ' ', '\t', '\r', '\n', '^', '?', '\0', '\x8E'};
  // The fixed seed makes a failing round repeatable, since the standard fixes the sequence mt19937
  // produces.
  std::mt19937 random(610);
  for (int round = 0; round < 500; ++round) {
    std::string scrambled = text;
    // One to eight characters change per round, and the same position may be hit twice.
    for (int i = 0; i < 1 + round % 8; ++i) {
      // sizeof serves as the element count because the elements are single bytes and the array has
      // no terminating zero beyond the listed ones.
      scrambled[random() % scrambled.size()] = specials[random() % sizeof specials];
    }
    const auto d = parse(scrambled);
    // Null is allowed here, because overwriting a separator can join two names into one that is
    // too long. A description that does come back must still be usable.
    if (d) d->defaultResolution();
  }
}

// The file name is given in UTF-8, where E6 97 A5 is U+65E5, and the description keeps the path in
// UTF-16. Only the end is compared, since the scratch directory in front of it varies.
TEST_F(DescriptionParseTest, KeepsThePathItWasGiven) {
  const auto path = scratch_.write("Q\xE6\x97\xA5.PPD", "*LanguageLevel: 2\n");  // "Q日.PPD"
  const auto d = ParseDescription(path);
  ASSERT_TRUE(d);
  const std::u16string expected = u"/Q\u65E5.PPD";
  // Without this check a shorter path would make the subtraction below wrap around, and substr
  // would throw instead of the test failing cleanly.
  ASSERT_GE(d->path().size(), expected.size());
  EXPECT_EQ(d->path().substr(d->path().size() - expected.size()), expected);
}

}  // namespace
}  // namespace qv
