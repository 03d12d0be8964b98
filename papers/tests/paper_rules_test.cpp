// The paper rules: name measuring, the edit dialog's and the wizard's checks with their exact
// messages, new-paper defaults and storing the working values per model.
#include "papers/paper_rules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "papers/tool_texts.h"

namespace qv::papers {
namespace {

// The count is in pieces, not bytes: Repeat(kA, 30) is 30 characters but 60 bytes, which is where
// the name limits in characters and in bytes part. A count of zero gives an empty string.
std::string Repeat(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}
const std::string kA = "\x82\xA0";  // "あ" in Shift-JIS

// Characters and bytes are counted separately because names are limited in both. Two double-byte
// characters around a "b" make 3 characters in 5 bytes. A lead byte with nothing after it counts
// as one character of one byte, so the measuring must not step past the end of the text.
TEST(ShiftJis, CountsDoubleByteCharactersOnce) {
  struct Case {
    std::string text;
    int characters, bytes;
  } cases[] = {
      {"", 0, 0},
      {"abc", 3, 3},
      {kA + "b" + kA, 3, 5},
      {"\xBA\xCB\xDF-", 4, 4},  // half-width katakana are single bytes
      {"\xE0\x40", 1, 2},       // 0xE0-0xFC lead bytes too
      {"a\x82", 2, 2},          // a lone lead byte at the end
  };
  for (const Case& c : cases) {
    TextMeasure m = MeasureShiftJis(c.text);
    EXPECT_EQ(m.characters, c.characters) << c.text;
    EXPECT_EQ(m.bytes, c.bytes) << c.text;
  }
}

// The second argument limits characters and the third bytes; whichever is reached first ends the
// text.
TEST(ShiftJis, CutNeverSplitsADoubleByteCharacter) {
  // Three bytes would hold "ab" and half of the next character, so that character is dropped whole
  // and the result is one byte shorter than the limit.
  EXPECT_EQ(CutShiftJis("ab" + kA + kA, 30, 3), "ab");
  EXPECT_EQ(CutShiftJis("ab" + kA + kA, 30, 4), "ab" + kA);
  // Here the character limit decides: 60 bytes would have let all 40 letters through.
  EXPECT_EQ(CutShiftJis(Repeat("x", 40), 30, 60), Repeat("x", 30));
}

// A paper that passes every rule, so that a refusal in a test can only come from what the test
// changed. The fields not set here keep the defaults of PaperValues.
PaperValues ValidValues() {
  PaperValues v;
  v.name = "Card";
  v.width = 100;
  v.length = 148;
  return v;
}

// Each case changes valid values and names the message expected. Numeric cases sit just outside or
// on a limit. The margin cases test the space left between the margins: width 120 with 8 and 8
// leaves 104 and passes, with 7 and 8 it leaves 105 and is refused; length 55 with 40 and 5 leaves
// 10 and passes, with 40 and 6 it leaves 9 and is refused. The last case breaks two rules at once
// and pins their order.
TEST(PaperValidation, FirstFailingRuleGivesItsMessage) {
  using Edit = std::function<void(PaperValues&)>;
  struct Case {
    const char* what;
    Edit edit;
    const char* message;  // null: accepted
  } cases[] = {
      {"valid", [](PaperValues&) {}, nullptr},
      {"empty name", [](PaperValues& v) { v.name.clear(); }, text::kNameInvalid},
      {"leading space", [](PaperValues& v) { v.name = " Card"; }, text::kNameInvalid},
      {"trailing space", [](PaperValues& v) { v.name = "Card "; }, text::kNameInvalid},
      {"only spaces", [](PaperValues& v) { v.name = "   "; }, text::kNameInvalid},
      {"inner space", [](PaperValues& v) { v.name = "My Card"; }, nullptr},
      {"30 double-byte", [](PaperValues& v) { v.name = Repeat(kA, 30); }, nullptr},
      {"31 double-byte", [](PaperValues& v) { v.name = Repeat(kA, 31); }, text::kNameTooLong},
      {"31 single-byte", [](PaperValues& v) { v.name = Repeat("x", 31); }, text::kNameTooLong},
      {"duplicate", [](PaperValues& v) { v.name = "Other"; }, text::kNameDuplicate},
      {"own name", [](PaperValues& v) { v.name = "Self"; }, nullptr},
      {"other case", [](PaperValues& v) { v.name = "other"; }, nullptr},
      {"width 44", [](PaperValues& v) { v.width = 44; }, text::kWidthOutOfRange},
      {"width 121", [](PaperValues& v) { v.width = 121; }, text::kWidthOutOfRange},
      {"length 54", [](PaperValues& v) { v.length = 54; }, text::kLengthOutOfRange},
      {"length 301", [](PaperValues& v) { v.length = 301; }, text::kLengthOutOfRange},
      {"width 120, 8/8", [](PaperValues& v) { v.width = 120, v.leftMargin = 8, v.rightMargin = 8; }, nullptr},
      {"width 120, 7/8", [](PaperValues& v) { v.width = 120, v.leftMargin = 7, v.rightMargin = 8; },
       text::kMarginsOutOfRange},
      {"length 55, 40/6", [](PaperValues& v) { v.length = 55, v.topMargin = 40, v.bottomMargin = 6; },
       text::kMarginsOutOfRange},
      {"length 55, 40/5", [](PaperValues& v) { v.length = 55, v.topMargin = 40, v.bottomMargin = 5; }, nullptr},
      {"width 45, 35/1", [](PaperValues& v) { v.width = 45, v.leftMargin = 35, v.rightMargin = 1; },
       text::kMarginsOutOfRange},
      {"vertical 101", [](PaperValues& v) { v.verticalAdjustment = 101; }, text::kPositionOutOfRange},
      {"vertical -300", [](PaperValues& v) { v.verticalAdjustment = -300; }, nullptr},
      {"horizontal -1000", [](PaperValues& v) { v.horizontalAdjustment = -1000; }, text::kPositionOutOfRange},
      {"head 1 horizontal 401", [](PaperValues& v) { v.head1HorizontalAdjustment = 401; },
       text::kPositionOutOfRange},
      {"head 2 vertical -1000", [](PaperValues& v) { v.head2VerticalAdjustment = -1000; },
       text::kPositionOutOfRange},
      {"head 1 density 21", [](PaperValues& v) { v.head1Density = 21; }, text::kDensityOutOfRange},
      {"head 2 density -21", [](PaperValues& v) { v.head2Density = -21; }, text::kDensityOutOfRange},
      {"head 1 supply 51", [](PaperValues& v) { v.head1SupplyVoltage = 51; }, text::kVoltageOutOfRange},
      {"head 2 take-up -51", [](PaperValues& v) { v.head2TakeupVoltage = -51; }, text::kVoltageOutOfRange},
      {"margins before positions",
       [](PaperValues& v) { v.topMargin = 200, v.verticalAdjustment = 500; }, text::kMarginsOutOfRange},
  };
  // The paper being checked is index 0, so "Self" is its own name and no duplicate, while "Other"
  // belongs to another paper. The comparison respects case, which is why "other" is accepted.
  const std::vector<std::string> names = {"Self", "Other"};
  for (const Case& c : cases) {
    // Built anew for each case, so that one edit cannot carry over into the next.
    PaperValues v = ValidValues();
    v.name = "Self";
    c.edit(v);
    auto refusal = ValidatePaper(v, 0, names, HeadForm::TwoHead);
    if (c.message == nullptr) {
      // The streamed text is evaluated only when the expectation fails, and then there is a
      // refusal to read it from.
      EXPECT_FALSE(refusal) << c.what << ": " << refusal->text;
    } else {
      // ASSERT rather than EXPECT, because the lines below dereference the refusal.
      ASSERT_TRUE(refusal) << c.what;
      EXPECT_EQ(refusal->caption, "用紙の登録") << c.what;
      EXPECT_EQ(refusal->text, c.message) << c.what;
    }
  }
}

// Values the one-head form does not show must not block registering, since the user could not
// correct them there. The density of head 2 is shown, so 21 is still refused.
TEST(PaperValidation, OneHeadFormIgnoresHeadOneValues) {
  PaperValues v = ValidValues();
  v.head1HorizontalAdjustment = 5000;
  v.head1Density = 99;
  v.head1TakeupVoltage = -99;
  v.head2VerticalAdjustment = 5000;  // not shown by the one-head form either
  EXPECT_FALSE(ValidatePaper(v, 0, {"Card"}, HeadForm::OneHead));
  v.head2Density = 21;
  EXPECT_EQ(ValidatePaper(v, 0, {"Card"}, HeadForm::OneHead)->text, text::kDensityOutOfRange);
}

// Text is first read as a number of its kind and then held against the range. "-5" in an unsigned
// field therefore gets the message about positive integers, not the one about the range, and "12x"
// is refused as a whole rather than read as 12. A number too long for an int counts as out of
// range, not as malformed.
TEST(DataExchange, NumbersOfEachKind) {
  struct Case {
    const char* text;
    FieldKind kind;
    int low, high;
    int value;
    const char* message;
  } cases[] = {
      {"100", FieldKind::Unsigned, 45, 120, 100, nullptr},
      {" 45 ", FieldKind::Unsigned, 45, 120, 45, nullptr},
      {"-5", FieldKind::Unsigned, 0, 290, 0, "正の整数を入力してください。"},
      {"abc", FieldKind::Unsigned, 45, 120, 0, "正の整数を入力してください。"},
      {"12x", FieldKind::Signed, -300, 100, 0, "整数を入力してください。"},
      {"", FieldKind::Signed, -300, 100, 0, "整数を入力してください。"},
      {"-300", FieldKind::Signed, -300, 100, -300, nullptr},
      {"+7", FieldKind::Signed, -300, 100, 7, nullptr},
      {"101", FieldKind::Signed, -300, 100, 0, "-300 から 100 までの整数を入力してください。"},
      {"200", FieldKind::Unsigned, 45, 120, 0, "45 から 120 までの整数を入力してください。"},
      {"99999999999999999999", FieldKind::Signed, -20, 20, 0, "-20 から 20 までの整数を入力してください。"},
  };
  for (const Case& c : cases) {
    Exchanged e = ExchangeNumber(c.text, c.kind, c.low, c.high);
    if (c.message == nullptr) {
      EXPECT_FALSE(e.refusal) << c.text;
      EXPECT_EQ(e.value, c.value) << c.text;
    } else {
      ASSERT_TRUE(e.refusal) << c.text;
      EXPECT_EQ(e.refusal->caption, "用紙設定ツール");
      EXPECT_EQ(e.refusal->text, c.message) << c.text;
    }
  }
  // This limit counts bytes: 61 letters are refused, while 30 double-byte characters fill exactly
  // 60 bytes and pass.
  EXPECT_EQ(ExchangeName(Repeat("x", 61))->text, "60 文字以内で入力してください。");
  EXPECT_FALSE(ExchangeName(Repeat(kA, 30)));
}

// The order of the checks shows in names that break more than one: 31 double-byte characters are
// 62 bytes and get the byte message, while 31 letters pass the byte limit and fail the one of 30
// characters. An empty name has a message of its own, apart from a name of spaces only.
TEST(NewPaperWizard, NameChecksOfPageOne) {
  const std::vector<std::string> names = {"Card"};
  struct Case {
    std::string name;
    const char* message;
  } cases[] = {
      {"", "用紙名を入力して下さい。"},
      {"  ", "用紙名が無効です。"},
      {Repeat("x", 31), "用紙名が３０文字を超えています。"},
      {Repeat(kA, 30), nullptr},
      {Repeat(kA, 31), "60 文字以内で入力してください。"},  // the framework's byte limit comes first
      {"Card", "用紙名が重複しています。"},
      {"card", nullptr},
      {Repeat("x", 61), "60 文字以内で入力してください。"},
  };
  for (const Case& c : cases) {
    auto refusal = CheckNewPaperName(c.name, names);
    if (!c.message) {
      EXPECT_FALSE(refusal) << c.name;
      continue;
    }
    ASSERT_TRUE(refusal) << c.name;
    EXPECT_EQ(refusal->text, c.message);
  }
  EXPECT_EQ(CheckNewPaperName("", names)->caption, "用紙の作成");
}

TEST(NewPaperWizard, SizeDefaultsAndMarginCheck) {
  EXPECT_EQ(SizeDefaultsForType(0), (PaperSize{55, 91, 0, 0, 0, 0}));
  EXPECT_EQ(SizeDefaultsForType(1), (PaperSize{100, 148, 0, 0, 0, 0}));
  EXPECT_EQ(SizeDefaultsForType(2), (PaperSize{103, 154, 0, 0, 0, 0}));
  EXPECT_EQ(SizeDefaultsForType(3), (PaperSize{120, 235, 0, 0, 8, 8}));
  EXPECT_EQ(SizeDefaultsForType(4), (PaperSize{50, 150, 0, 0, 0, 0}));
  // Type 7 starts from the size passed in: width, length and the two side margins are kept, while
  // the 5 and 6 before them become 0.
  EXPECT_EQ(SizeDefaultsForType(7, {70, 80, 5, 6, 7, 8}), (PaperSize{70, 80, 0, 0, 7, 8}));

  // The defaults of type 3 lie on the limit: 120 less 8 and 8 leaves 104. Lowering one side margin
  // to 7 leaves 105, which is refused.
  PaperSize envelope = SizeDefaultsForType(3);
  EXPECT_FALSE(CheckNewPaperSize(envelope));
  envelope.leftMargin = 7;
  auto refusal = CheckNewPaperSize(envelope);
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->caption, "用紙の作成");
  EXPECT_EQ(refusal->text, "余白の設定、または用紙サイズと余白の関係が有効範囲外です。");
  // A single value outside its own range gets the message with that range, not the one about
  // margins and size.
  EXPECT_EQ(CheckNewPaperSize({121, 100, 0, 0, 0, 0})->text, "45 から 120 までの整数を入力してください。");
  EXPECT_EQ(CheckNewPaperSize({100, 100, 291, 0, 0, 0})->text, "0 から 290 までの整数を入力してください。");
}

TEST(NewPaperWizard, RecordDefaultsWithRibbonByWidth) {
  // The two widths lie on either side of the change: below 60 mm both heads start with ribbon type
  // 1, from 60 mm with 0.
  for (auto [width, ribbon] : {std::pair{59, 1}, std::pair{60, 0}}) {
    auto record = NewPaperRecord("N", 4, {width, 150, 1, 2, 3, 4}, PlatformFamily::Win9x);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->recordSize, 160u);
    // Sizes go into the record in µm, but margins are copied as given: the top margin of 1 stays
    // 1.
    EXPECT_EQ(record->width, width * 1000);
    EXPECT_EQ(record->length, 150000);
    EXPECT_EQ(record->topMargin, 1);
    EXPECT_EQ(record->rightMargin, 4);
    EXPECT_EQ(record->paperType, 4);
    EXPECT_EQ(record->optionBits, 1);
    EXPECT_EQ(record->whiteText, 1);
    EXPECT_EQ(record->head1RibbonType, ribbon) << width;
    EXPECT_EQ(record->head2RibbonType, ribbon) << width;
    EXPECT_EQ(record->head2SupplyVoltage, 0);
  }
}

// The adjustments all differ, so a value written to the wrong slot shows. The width is
// deliberately no whole number of millimetres, and the option bits have bits set both in the low
// four and in bit 4, the thin line.
PaperRecord StoredRecord() {
  PaperRecord r{};
  r.recordSize = 160;
  r.width = 99999;
  r.length = 148000;
  r.optionBits = 0x13;
  r.head1VerticalAdjustment = 11;
  r.head1HorizontalAdjustment = 12;
  r.head2VerticalAdjustment = 13;
  r.head2HorizontalAdjustment = 14;
  r.head1Density = 15;
  r.head1RibbonType = 1;
  r.head1TakeupVoltage = 16;
  r.head1SupplyVoltage = 17;
  r.head2RibbonType = 3;
  return r;
}

TEST(StoringValues, OneHeadFormKeepsTheHeadOneSlots) {
  PaperRecord record = StoredRecord();
  PaperValues v = LoadPaperValues(record, "P", HeadForm::OneHead);
  EXPECT_EQ(v.width, 99);           // integer division
  EXPECT_EQ(v.head2RibbonType, 1);  // narrow metallic shows as narrow
  EXPECT_EQ(v.thinLine, 1);
  EXPECT_TRUE(IsModified(v, record, "Q", HeadForm::OneHead));
  // Loading loses detail, as 99999 µm becomes 99 mm and ribbon type 3 becomes 1, yet this alone
  // does not count as a modification.
  EXPECT_FALSE(IsModified(v, record, "P", HeadForm::OneHead));
  v.head1Density = -7;  // not shown by this form: never stored
  v.head2Density = 5;
  v.thinLine = 0;
  v.head2TakeupVoltage = -3;
  bool sizeChanged = true;
  ASSERT_TRUE(StorePaperValues(record, v, HeadForm::OneHead, PlatformFamily::Win9x, &sizeChanged));
  EXPECT_TRUE(sizeChanged);  // 99 mm is stored as 99000 µm
  EXPECT_EQ(record.width, 99000);
  // Clearing the thin line removes only bit 4: 0x13 becomes 0x03.
  EXPECT_EQ(record.optionBits, 0x03);  // bits 0-3 kept
  EXPECT_EQ(record.head2Density, 5);
  EXPECT_EQ(record.head2TakeupVoltage, -3);
  // The record held 3. The 1 shown by the form is what gets stored, so storing through this form
  // replaces the type.
  EXPECT_EQ(record.head2RibbonType, 1);
  // A fresh copy of the starting record to compare with, since the store changed the other one in
  // place.
  PaperRecord untouched = StoredRecord();
  EXPECT_EQ(record.head1VerticalAdjustment, untouched.head1VerticalAdjustment);
  EXPECT_EQ(record.head1HorizontalAdjustment, untouched.head1HorizontalAdjustment);
  EXPECT_EQ(record.head2VerticalAdjustment, untouched.head2VerticalAdjustment);
  EXPECT_EQ(record.head2HorizontalAdjustment, untouched.head2HorizontalAdjustment);
  EXPECT_EQ(record.head1Density, untouched.head1Density);
  EXPECT_EQ(record.head1RibbonType, untouched.head1RibbonType);
  EXPECT_EQ(record.head1TakeupVoltage, untouched.head1TakeupVoltage);
  EXPECT_EQ(record.head1SupplyVoltage, untouched.head1SupplyVoltage);
  // Two bytes are compared so that the terminating zero is checked along with the letter.
  EXPECT_EQ(std::memcmp(record.name, "P", 2), 0);
}

TEST(StoringValues, TwoHeadFormWritesEveryAdjustment) {
  PaperRecord record = StoredRecord();
  // A whole number of millimetres survives loading and storing unchanged, so the size must not be
  // reported as changed.
  record.width = 100000;
  PaperValues v = LoadPaperValues(record, "P", HeadForm::TwoHead);
  EXPECT_EQ(v.head2RibbonType, 3);
  v.head1Density = -7;
  v.head2VerticalAdjustment = -13;
  v.thinLine = 1;
  // Starts as true, so the false expected below can only have been written by the call.
  bool sizeChanged = true;
  ASSERT_TRUE(StorePaperValues(record, v, HeadForm::TwoHead, PlatformFamily::Win9x, &sizeChanged));
  EXPECT_FALSE(sizeChanged);
  EXPECT_EQ(record.head1Density, -7);
  EXPECT_EQ(record.head2VerticalAdjustment, -13);
  EXPECT_EQ(record.optionBits, 0x13);
}

}  // namespace
}  // namespace qv::papers
