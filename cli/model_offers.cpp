// The one-head model's limits on the job settings given on the command line.
#include "cli/model_offers.h"

#include <algorithm>
#include <iterator>
#include <ostream>

#include "common/draw_type.h"
#include "common/job_settings_fields.h"
#include "common/printer_model.h"

namespace qv::cli {
namespace {

// What the one-head model's pages offer: draw types 1 and 3 (Head 1 alone), no area print, no
// scratch-card print, no Head 1+2 colour.
constexpr char kOneHeadOffers[] = "draw_type=1 or 3, area_print=0, scratch=0 and head12_use=0";

// The one head prints a chosen colour or greyscale, through the Head 2 settings.
constexpr int kOneHeadDrawTypes[] = {1, 3};

bool OneHeadTakes(const std::string& name, std::int64_t value) {
  if (name == "draw_type") return std::find(std::begin(kOneHeadDrawTypes), std::end(kOneHeadDrawTypes), value) != std::end(kOneHeadDrawTypes);
  if (name == "area_print" || name == "scratch" || name == "head12_use") return value == 0;
  return name != "head12_colour";
}

}  // namespace

std::vector<int> OfferedDrawTypes(const JobSettings& settings) {
  if (ModelFromCode(settings.priv.model) == PrinterModel::OneHead) {
    return {std::begin(kOneHeadDrawTypes), std::end(kOneHeadDrawTypes)};
  }
  std::vector<int> all;
  for (int code = 0; code < kDrawTypeCount; ++code) all.push_back(code);
  return all;
}

bool SettingsFitTheModel(const std::string& printer, const JobSettings& settings, const std::vector<std::string>& names,
                         std::ostream& err) {
  if (ModelFromCode(settings.priv.model) != PrinterModel::OneHead) return true;
  for (const std::string& name : names) {
    const SettingsField* field = FindSettingsField(PrivateSettingsFields(), name);
    if (field == nullptr || field->get == nullptr) continue;
    const std::int64_t value = field->get(settings, 0);
    if (OneHeadTakes(name, value)) continue;
    err << "qv620: printer \"" << printer << "\" has one head and does not take " << name
        << "; it takes " << kOneHeadOffers << '\n';
    return false;
  }
  return true;
}

}  // namespace qv::cli
