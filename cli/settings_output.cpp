// Writing job settings through the field tables.
#include "cli/settings_output.h"

#include <cstdio>
#include <ostream>
#include <string>

#include "cli/paper_json.h"
#include "common/job_settings_fields.h"
#include "platform/codepage/codepage.h"

namespace qv::cli {
namespace {

// Writes job settings by walking tables of field descriptions, so a field added to a table appears
// in the output without a change here. The JSON and text writers each switch on the field's kind,
// and both call themselves again for the nested colour adjustment table. JSON keeps colours as
// plain numbers, while the text form passes them through NumberText for hexadecimal. A new kind
// needs a case in both switches; in JSON its key would otherwise be left without a value.
void WriteFieldsJson(JsonWriter& json, const JobSettings& settings,
                     const std::vector<SettingsField>& fields) {
  json.beginObject();
  for (const SettingsField& field : fields) {
    json.key(field.name);
    switch (field.kind) {
      case SettingsFieldKind::Text:
        json.string(field.getText(settings));
        break;
      case SettingsFieldKind::ColorAdjustment:
        WriteFieldsJson(json, settings, ColorAdjustmentFields());
        break;
      case SettingsFieldKind::Paper:
        WritePaperJson(json, settings.priv.paper);
        break;
      case SettingsFieldKind::Number:
      case SettingsFieldKind::Colour:
        if (field.count == 1) {
          json.number(field.get(settings, 0));
        } else {
          json.beginArray();
          for (int i = 0; i < field.count; ++i) json.number(field.get(settings, i));
          json.endArray();
        }
        break;
    }
  }
  json.endObject();
}

// Pads colours to at least six hexadecimal digits: 255 becomes 0x0000FF. Other numbers stay
// decimal.
std::string NumberText(const SettingsField& field, std::int64_t value) {
  if (field.kind != SettingsFieldKind::Colour) return std::to_string(value);
  char text[16];
  std::snprintf(text, sizeof text, "0x%06llX", static_cast<unsigned long long>(value));
  return text;
}

// The prefix carries the names of the enclosing fields, so each line can be read on its own.
void WriteFieldsText(std::ostream& out, const JobSettings& settings,
                     const std::vector<SettingsField>& fields, const std::string& prefix) {
  for (const SettingsField& field : fields) {
    const std::string name = prefix + field.name;
    switch (field.kind) {
      case SettingsFieldKind::Text:
        out << name << ' ' << WideToUtf8(field.getText(settings)) << '\n';
        break;
      case SettingsFieldKind::ColorAdjustment:
        // The dot is added here, so a nested field caSize under color_adjustment comes out as
        // color_adjustment.caSize.
        WriteFieldsText(out, settings, ColorAdjustmentFields(), name + ".");
        break;
      case SettingsFieldKind::Paper:
        for (const PaperField& paperField : PaperFields()) {
          out << name << '.' << paperField.name << ' ';
          if (paperField.isName) {
            const PaperRecord& paper = settings.priv.paper;
            // The view ends at the length WideLength finds, so unused units of the fixed array are
            // not printed.
            out << WideToUtf8(std::u16string_view(paper.name, WideLength(paper.name, kPaperNameUnits)));
          } else {
            out << paperField.get(settings.priv.paper);
          }
          out << '\n';
        }
        break;
      case SettingsFieldKind::Number:
      case SettingsFieldKind::Colour:
        out << name;
        // Each element brings its own leading space, which leaves none at the end of the line.
        for (int i = 0; i < field.count; ++i) out << ' ' << NumberText(field, field.get(settings, i));
        out << '\n';
        break;
    }
  }
}

}  // namespace

void WriteSettingsJson(JsonWriter& json, const JobSettings& settings) {
  json.beginObject();
  json.key("public");
  WriteFieldsJson(json, settings, PublicSettingsFields());
  json.key("private");
  WriteFieldsJson(json, settings, PrivateSettingsFields());
  json.endObject();
}

// Both tables are written with an empty prefix, so unlike in the JSON nothing marks where the
// public fields end.
void WriteSettingsText(std::ostream& out, const JobSettings& settings) {
  WriteFieldsText(out, settings, PublicSettingsFields(), "");
  WriteFieldsText(out, settings, PrivateSettingsFields(), "");
}

}  // namespace qv::cli
