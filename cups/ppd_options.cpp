// The job options of the driver's pages as PPD options, with their choices and fields.
#include "cups/ppd_options.h"

#include <charconv>
#include <cstdlib>

#include "common/draw_type.h"
#include "common/ribbon_colours.h"

namespace qv::cups {
namespace {

// Builds the table that ties a PPD keyword and its choices to a field of the private job settings.
// JobOptions assembles it for a printer model from the choice lists made by the helpers, giving
// each option a read and a write function that take the settings as an argument, so the table
// holds no job state. ChoiceFor goes from a field's value to a choice, for a PPD's defaults;
// ApplyChoice goes from a chosen text to the field.
std::vector<PpdChoice> ColourChoices() {
  std::vector<PpdChoice> choices;
  for (const RibbonColour& colour : kRibbonColours) {
    choices.push_back({colour.keyword, colour.keyword, colour.japanese, static_cast<long>(colour.value)});
  }
  return choices;
}

// −100 … 100 in steps of ten; other values still reach the job as numbers.
std::vector<PpdChoice> StepChoices() {
  std::vector<PpdChoice> choices;
  // Both ends are included, which makes 21 choices with 0 among them. The keyword is the number
  // itself, so "-30" gives the same value as a keyword or as a parsed number.
  for (long value = -100; value <= 100; value += 10) {
    const std::string text = std::to_string(value);
    choices.push_back({text, text, text, value});
  }
  return choices;
}

std::vector<PpdChoice> OnOff() { return {{"False", "Off", "しない", 0}, {"True", "On", "する", 1}}; }

// A one-head printer offers just 1 and 3, which keep their numbers from the ten types of the
// two-head printer.
std::vector<PpdChoice> DrawTypes(PrinterModel model) {
  if (model == PrinterModel::OneHead) {
    return {{"1", "Chosen colour", "指定色", 1}, {"3", "Greyscale", "ｸﾞﾚｰｽｹｰﾙ", 3}};
  }
  static const char* const kTexts[5][2] = {{"Chosen colour + unused", "指定色 + 未使用"},
                                           {"Greyscale + unused", "ｸﾞﾚｰｽｹｰﾙ + 未使用"},
                                           {"Chosen colour + chosen colour", "指定色 + 指定色"},
                                           {"Chosen colour + greyscale", "指定色 + ｸﾞﾚｰｽｹｰﾙ"},
                                           {"Chosen colour + all other colours", "指定色 + その他の色"}};
  std::vector<PpdChoice> choices;
  // Half the type picks the text and an odd type adds the reversal: type 5 takes row 2, "Chosen
  // colour + chosen colour (heads reversed)".
  for (long type = 0; type < 10; ++type) {
    std::string text = kTexts[type / 2][0];
    std::string japanese = kTexts[type / 2][1];
    if (type % 2 == 1) {
      text += " (heads reversed)";
      japanese += " (ﾍｯﾄﾞ反転)";
    }
    choices.push_back({std::to_string(type), text, japanese, type});
  }
  return choices;
}

// Expands to two initialisers, the read and the write function of a PpdOption, so it fills two
// places in the braces. The lambdas capture nothing, which is what lets them convert to plain
// function pointers.
#define QV_FIELD(name)                                      \
  [](const JobSettings& s) -> long { return s.priv.name; }, \
      [](JobSettings& s, long v) { s.priv.name = static_cast<LONG>(v); }

}  // namespace

std::vector<PpdOption> JobOptions(PrinterModel model) {
  std::vector<PpdOption> options = {
      {"QVDrawType", "Draw type", "描画方式",
       [](const JobSettings& s) -> long { return s.priv.drawType; },
       [](JobSettings& s, long v) {
         s.priv.drawType = static_cast<LONG>(v);
         // The type is stored even when it is not found, but the head flags then keep their
         // earlier values.
         if (const DrawType* type = FindDrawType(v)) {
           s.priv.head1Use = type->usesHead1() ? 1 : 0;
           s.priv.head2Use = type->usesHead2() ? 1 : 0;
         }
       },
       DrawTypes(model)},
  };
  if (model == PrinterModel::TwoHead) {
    options.push_back({"QVHead1Colour", "Head 1 colour", "ﾍｯﾄﾞ1の色", QV_FIELD(head1Colour), ColourChoices()});
  }
  // The single head of a one-head printer is set through head2Colour, so the keyword is the same
  // for both models and only the texts differ.
  options.push_back({"QVHead2Colour", model == PrinterModel::TwoHead ? "Head 2 colour" : "Head colour",
                     model == PrinterModel::TwoHead ? "ﾍｯﾄﾞ2の色" : "ﾍｯﾄﾞの色", QV_FIELD(head2Colour),
                     ColourChoices()});
  if (model == PrinterModel::TwoHead) {
    // None needs a value that is no colour; 0 would not do, being black as a COLORREF.
    std::vector<PpdChoice> both = {{"None", "None", "使用しない", -1}};
    for (const PpdChoice& colour : ColourChoices()) both.push_back(colour);
    options.push_back({"QVHead12Colour", "Head 1+2 colour", "ﾍｯﾄﾞ1+ﾍｯﾄﾞ2の色",
                       [](const JobSettings& s) -> long { return s.priv.head12Use ? static_cast<long>(s.priv.head12Colour) : -1L; },
                       [](JobSettings& s, long v) {
                         // One option drives two fields: a negative value clears the use flag and
                         // leaves the stored colour alone, any other sets both.
                         s.priv.head12Use = v < 0 ? 0 : 1;
                         if (v >= 0) s.priv.head12Colour = static_cast<COLORREF>(v);
                       },
                       both});
  }
  options.push_back({"QVQuality", "Print quality", "印刷品質", QV_FIELD(quality), {{"HighSpeed", "High speed", "高速モード", 0}, {"HighQuality", "High quality", "高品質モード", 1}}});
  options.push_back({"QVRibbonSave", "Ribbon save", "リボンセーブ", QV_FIELD(ribbonSave), {{"0", "None", "リボンセーブしない", 0}, {"1", "Ribbon save 1", "リボンセーブ１", 1}, {"2", "Ribbon save 2", "リボンセーブ２", 2}, {"3", "Ribbon save 3", "リボンセーブ３", 3}}});
  options.push_back({"QVHalftone", "Halftone pattern", "中間色パターン", QV_FIELD(halftone), {{"Coarse", "Coarse", "粗い", 0}, {"Fine", "Fine", "細かい", 1}}});
  options.push_back({"QVTransfer", "Transfer mode", "転送モード", QV_FIELD(transfer), {{"Standard", "Standard", "標準モード", 0}, {"Variable", "Variable data", "可変データモード", 1}}});
  options.push_back({"QVBrightness", "Brightness", "明るさ", QV_FIELD(brightness), StepChoices()});
  options.push_back({"QVContrast", "Contrast", "コントラスト", QV_FIELD(contrast), StepChoices()});
  options.push_back({"QVRotate180", "Rotate 180 degrees", "180度回転", QV_FIELD(rotate180), OnOff()});
  options.push_back({"QVOrientationLock", "Orientation lock", "用紙方向固定", QV_FIELD(orientationLock), OnOff()});
  return options;
}

#undef QV_FIELD

// An exact match wins; otherwise the smallest difference does, and a tie keeps the earlier choice:
// 25 gives 20, not 30. The option needs at least one choice, and it must outlive the returned
// reference, which points into it.
const PpdChoice& ChoiceFor(const PpdOption& option, long value) {
  const PpdChoice* best = &option.choices.front();
  for (const PpdChoice& choice : option.choices) {
    if (choice.value == value) return choice;
    if (std::labs(choice.value - value) < std::labs(best->value - value)) best = &choice;
  }
  return *best;
}

// Keywords go first and match by exact case. Otherwise "-35" is stored as -35 and "0xFF" as 255,
// without a range check here.
bool ApplyChoice(const PpdOption& option, std::string_view value, JobSettings& settings) {
  for (const PpdChoice& choice : option.choices) {
    if (choice.keyword == value) {
      option.write(settings, choice.value);
      return true;
    }
  }
  long number = 0;
  const char* end = value.data() + value.size();
  const bool hex = value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X');
  const auto result = std::from_chars(value.data() + (hex ? 2 : 0), end, number, hex ? 16 : 10);
  // The whole text must be a number that fits a long: "12abc" stops early and is refused, as is a
  // bare "0x", read as decimal. The settings are untouched on false.
  if (value.empty() || result.ec != std::errc() || result.ptr != end) return false;
  option.write(settings, number);
  return true;
}

}  // namespace qv::cups
