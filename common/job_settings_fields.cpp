// The job settings field tables: names, kinds, ranges and accessors.
#include "common/job_settings_fields.h"

#include <algorithm>
#include <limits>
#include <type_traits>

#include "common/draw_type.h"
#include "platform/codepage/codepage.h"

namespace qv {
namespace {

using Kind = SettingsFieldKind;

// Limits are widened to 64 bits so that one type holds both a negative LONG and the full range of
// a DWORD.
template <typename T>
constexpr std::int64_t MinOf() {
  return std::numeric_limits<T>::min();
}
template <typename T>
constexpr std::int64_t MaxOf() {
  return std::numeric_limits<T>::max();
}

// Red, green and blue take 24 bits; the top byte of a COLORREF has to stay zero.
constexpr std::int64_t kColourMax = 0xFFFFFF;

// Accessors for a member of the public part, the private part or the colour adjustment.
template <auto Member>
struct Public {
  using Type = std::remove_cvref_t<decltype(std::declval<DEVMODEW&>().*Member)>;
  // The index is ignored because the member is a single value; the parameter keeps the signature
  // equal to that of the array accessors.
  static std::int64_t get(const JobSettings& s, int) { return s.pub.*Member; }
  // The cast narrows without a check: 70000 stored in a SHORT member becomes 4464, so a test
  // against the field's min and max has to come before the call.
  static void set(JobSettings& s, int, std::int64_t v) { s.pub.*Member = static_cast<Type>(v); }
};
// Works like Public, but on the private part; Type is taken from the member, so a changed member
// type also changes the cast and the default range.
template <auto Member>
struct Private {
  using Type = std::remove_cvref_t<decltype(std::declval<PrivateSettings&>().*Member)>;
  static std::int64_t get(const JobSettings& s, int) { return s.priv.*Member; }
  static void set(JobSettings& s, int, std::int64_t v) { s.priv.*Member = static_cast<Type>(v); }
};
template <auto Member>
struct Adjustment {
  using Type = std::remove_cvref_t<decltype(std::declval<COLORADJUSTMENT&>().*Member)>;
  static std::int64_t get(const JobSettings& s, int) { return s.priv.colorAdjustment.*Member; }
  static void set(JobSettings& s, int, std::int64_t v) {
    s.priv.colorAdjustment.*Member = static_cast<Type>(v);
  }
};

// Joins an accessor pair to a table row. The 1 is the element count, and the two null entries are
// the text accessors, which numbers do not have.
template <typename Access>
SettingsField NumberField(const char* name, Kind kind, std::int64_t min, std::int64_t max) {
  return {name, kind, 1, min, max, &Access::get, &Access::set, nullptr, nullptr};
}
// The range is whatever the member's type can hold, so a SHORT row allows −32768 to 32767; it says
// nothing about which values make sense to the driver.
template <auto Member>
SettingsField PublicNumber(const char* name) {
  using Access = Public<Member>;
  return NumberField<Access>(name, Kind::Number, MinOf<typename Access::Type>(), MaxOf<typename Access::Type>());
}
// For members whose meaning is narrower than their type, such as a 0 or 1 switch kept in a LONG.
template <auto Member>
SettingsField PrivateNumber(const char* name, std::int64_t min, std::int64_t max) {
  return NumberField<Private<Member>>(name, Kind::Number, min, max);
}
template <auto Member>
SettingsField PrivateNumber(const char* name) {
  using Access = Private<Member>;
  return NumberField<Access>(name, Kind::Number, MinOf<typename Access::Type>(), MaxOf<typename Access::Type>());
}
template <auto Member>
SettingsField PrivateColour(const char* name) {
  return NumberField<Private<Member>>(name, Kind::Colour, 0, kColourMax);
}
template <auto Member>
SettingsField AdjustmentNumber(const char* name) {
  using Access = Adjustment<Member>;
  return NumberField<Access>(name, Kind::Number, MinOf<typename Access::Type>(), MaxOf<typename Access::Type>());
}

// A public name field of 32 UTF-16 units.
template <auto Member>
SettingsField PublicText(const char* name) {
  // Text rows leave the number accessors and the range empty, so code walking a table has to look
  // at the kind before it calls get or set.
  return {name, Kind::Text, 1, 0, 0, nullptr, nullptr,
          [](const JobSettings& s) {
            const WCHAR* text = s.pub.*Member;
            // The field's size is passed as the bound, since a name filling all 32 units has no
            // terminator.
            return std::u16string(text, WideLength(text, CCHDEVICENAME));
          },
          [](JobSettings& s, std::u16string_view text) {
            WCHAR* field = s.pub.*Member;
            // One unit is kept back for the terminator: a 40-unit name is cut to 31.
            const std::size_t units = std::min<std::size_t>(text.size(), CCHDEVICENAME - 1);
            // Clearing all 32 units first terminates the text and removes the tail of a longer old
            // name. The new text must not be a view into this same field, which would be wiped
            // before the copy.
            std::fill(field, field + CCHDEVICENAME, u'\0');
            std::copy_n(text.data(), units, field);
          }};
}

// PublicText measures dmFormName with CCHDEVICENAME too, so the two sizes have to agree.
static_assert(CCHDEVICENAME == CCHFORMNAME);

}  // namespace

// The table is built on the first call and lives until the program ends, so pointers to its rows
// stay usable between calls.
const std::vector<SettingsField>& PublicSettingsFields() {
  static const std::vector<SettingsField> fields = {
      PublicText<&DEVMODEW::dmDeviceName>("dmDeviceName"),
      PublicNumber<&DEVMODEW::dmSpecVersion>("dmSpecVersion"),
      PublicNumber<&DEVMODEW::dmDriverVersion>("dmDriverVersion"),
      PublicNumber<&DEVMODEW::dmSize>("dmSize"),
      PublicNumber<&DEVMODEW::dmDriverExtra>("dmDriverExtra"),
      PublicNumber<&DEVMODEW::dmFields>("dmFields"),
      PublicNumber<&DEVMODEW::dmOrientation>("dmOrientation"),
      PublicNumber<&DEVMODEW::dmPaperSize>("dmPaperSize"),
      PublicNumber<&DEVMODEW::dmPaperLength>("dmPaperLength"),
      PublicNumber<&DEVMODEW::dmPaperWidth>("dmPaperWidth"),
      PublicNumber<&DEVMODEW::dmScale>("dmScale"),
      PublicNumber<&DEVMODEW::dmCopies>("dmCopies"),
      PublicNumber<&DEVMODEW::dmDefaultSource>("dmDefaultSource"),
      PublicNumber<&DEVMODEW::dmPrintQuality>("dmPrintQuality"),
      PublicNumber<&DEVMODEW::dmColor>("dmColor"),
      PublicNumber<&DEVMODEW::dmDuplex>("dmDuplex"),
      PublicNumber<&DEVMODEW::dmYResolution>("dmYResolution"),
      PublicNumber<&DEVMODEW::dmTTOption>("dmTTOption"),
      PublicNumber<&DEVMODEW::dmCollate>("dmCollate"),
      PublicText<&DEVMODEW::dmFormName>("dmFormName"),
      PublicNumber<&DEVMODEW::dmLogPixels>("dmLogPixels"),
      PublicNumber<&DEVMODEW::dmBitsPerPel>("dmBitsPerPel"),
      PublicNumber<&DEVMODEW::dmPelsWidth>("dmPelsWidth"),
      PublicNumber<&DEVMODEW::dmPelsHeight>("dmPelsHeight"),
      PublicNumber<&DEVMODEW::dmDisplayFlags>("dmDisplayFlags"),
      PublicNumber<&DEVMODEW::dmDisplayFrequency>("dmDisplayFrequency"),
      PublicNumber<&DEVMODEW::dmICMMethod>("dmICMMethod"),
      PublicNumber<&DEVMODEW::dmICMIntent>("dmICMIntent"),
      PublicNumber<&DEVMODEW::dmMediaType>("dmMediaType"),
      PublicNumber<&DEVMODEW::dmDitherType>("dmDitherType"),
      PublicNumber<&DEVMODEW::dmReserved1>("dmReserved1"),
      PublicNumber<&DEVMODEW::dmReserved2>("dmReserved2"),
      PublicNumber<&DEVMODEW::dmPanningWidth>("dmPanningWidth"),
      PublicNumber<&DEVMODEW::dmPanningHeight>("dmPanningHeight"),
  };
  return fields;
}

// These rows describe what the single color_adjustment row of the private table stands for, and
// their accessors take the whole JobSettings.
const std::vector<SettingsField>& ColorAdjustmentFields() {
  static const std::vector<SettingsField> fields = {
      AdjustmentNumber<&COLORADJUSTMENT::caSize>("caSize"),
      AdjustmentNumber<&COLORADJUSTMENT::caFlags>("caFlags"),
      AdjustmentNumber<&COLORADJUSTMENT::caIlluminantIndex>("caIlluminantIndex"),
      AdjustmentNumber<&COLORADJUSTMENT::caRedGamma>("caRedGamma"),
      AdjustmentNumber<&COLORADJUSTMENT::caGreenGamma>("caGreenGamma"),
      AdjustmentNumber<&COLORADJUSTMENT::caBlueGamma>("caBlueGamma"),
      AdjustmentNumber<&COLORADJUSTMENT::caReferenceBlack>("caReferenceBlack"),
      AdjustmentNumber<&COLORADJUSTMENT::caReferenceWhite>("caReferenceWhite"),
      AdjustmentNumber<&COLORADJUSTMENT::caContrast>("caContrast"),
      AdjustmentNumber<&COLORADJUSTMENT::caBrightness>("caBrightness"),
      AdjustmentNumber<&COLORADJUSTMENT::caColorfulness>("caColorfulness"),
      AdjustmentNumber<&COLORADJUSTMENT::caRedGreenTint>("caRedGreenTint"),
  };
  return fields;
}

const std::vector<SettingsField>& PrivateSettingsFields() {
  constexpr std::int64_t kLongMin = MinOf<LONG>();
  constexpr std::int64_t kLongMax = MaxOf<LONG>();
  // The reserved members have no row. color_adjustment and paper carry null accessors and must be
  // handled by their kind. For custom_colours and area the index goes straight into the array, so
  // it has to stay within 0 to 15 and 0 to 3. The draw_type limit follows kDrawTypeCount and is 9
  // with ten types.
  static const std::vector<SettingsField> fields = {
      PrivateNumber<&PrivateSettings::signature>("signature"),
      {"color_adjustment", Kind::ColorAdjustment, 1, 0, 0, nullptr, nullptr, nullptr, nullptr},
      PrivateNumber<&PrivateSettings::checksum>("checksum"),
      PrivateNumber<&PrivateSettings::model>("model", kModelCodeTwoHead, kModelCodeOneHead),
      PrivateNumber<&PrivateSettings::colorDevice>("color_device", 0, 1),
      PrivateNumber<&PrivateSettings::rotate180>("rotate180", 0, 1),
      PrivateNumber<&PrivateSettings::orientationLock>("orientation_lock", 0, 1),
      PrivateNumber<&PrivateSettings::quality>("quality", 0, 1),
      PrivateNumber<&PrivateSettings::ribbonSave>("ribbon_save", 0, 3),
      PrivateNumber<&PrivateSettings::halftone>("halftone", 0, 1),
      PrivateNumber<&PrivateSettings::transfer>("transfer", 0, 1),
      PrivateNumber<&PrivateSettings::brightness>("brightness", -100, 100),
      PrivateNumber<&PrivateSettings::contrast>("contrast", -100, 100),
      PrivateNumber<&PrivateSettings::drawType>("draw_type", 0, kDrawTypeCount - 1),
      PrivateNumber<&PrivateSettings::head1Use>("head1_use", 0, 1),
      PrivateColour<&PrivateSettings::head1Colour>("head1_colour"),
      PrivateNumber<&PrivateSettings::head2Use>("head2_use", 0, 1),
      PrivateColour<&PrivateSettings::head2Colour>("head2_colour"),
      PrivateNumber<&PrivateSettings::head12Use>("head12_use", 0, 1),
      PrivateColour<&PrivateSettings::head12Colour>("head12_colour"),
      {"custom_colours", Kind::Colour, 16, 0, kColourMax,
       [](const JobSettings& s, int i) -> std::int64_t { return s.priv.customColours[i]; },
       [](JobSettings& s, int i, std::int64_t v) { s.priv.customColours[i] = static_cast<COLORREF>(v); },
       nullptr, nullptr},
      PrivateNumber<&PrivateSettings::tolerance>("tolerance"),
      PrivateNumber<&PrivateSettings::areaPrint>("area_print", 0, 1),
      {"area", Kind::Number, 4, kLongMin, kLongMax,
       [](const JobSettings& s, int i) -> std::int64_t { return s.priv.area[i]; },
       [](JobSettings& s, int i, std::int64_t v) { s.priv.area[i] = static_cast<LONG>(v); },
       nullptr, nullptr},
      PrivateNumber<&PrivateSettings::scratch>("scratch", 0, 1),
      {"paper", Kind::Paper, 1, 0, 0, nullptr, nullptr, nullptr, nullptr},
  };
  return fields;
}

// Linear search by exact, case-sensitive name; null means no such row. The pointer refers into the
// vector passed in, so it is valid only as long as that vector.
const SettingsField* FindSettingsField(const std::vector<SettingsField>& fields, std::string_view name) {
  for (const SettingsField& field : fields) {
    if (name == field.name) return &field;
  }
  return nullptr;
}

}  // namespace qv
