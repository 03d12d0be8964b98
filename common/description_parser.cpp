// Turns the statements of a printer description file into a Description.
#include <fstream>
#include <iterator>
#include <new>
#include <optional>
#include <system_error>

#include "common/description_builder.h"
#include "common/description_reader.h"

namespace qv {
namespace {

// Reads a description file into memory, takes a checksum of its raw bytes and splits it into
// statements. Each statement is looked up by keyword in kHandlers, checked for the expected shape
// and passed to a handler. The handlers share one DescriptionParse, which holds the Description
// and a draft per feature for settings that cannot be resolved until the options are known.
// finish() must therefore run after the last statement and before the Description is moved out.
enum class OptionShape { None,
                         Required,
                         Any };
// Quoted values may be empty, while UnquotedNonEmpty refuses an empty one. HasShape applies these
// rules before a handler sees the statement.
enum class ValueShape { UnquotedNonEmpty,
                        Quoted,
                        QuotedOrUnquoted,
                        Any };

// What a feature collects beyond its options until the defaults are resolved.
struct FeatureDraft {
  // Kept as text because a default statement may come before the option it names.
  std::string defaultName;
  bool hasDefault = false;
  int pageRegionForAll = -1;  // -1: no "All" setting
};

// drafts[i] belongs to features[i]. featureAt() keeps the two in step by appending to both.
class DescriptionParse {
 public:
  Description description;
  std::vector<FeatureDraft> drafts;  // parallel to the features

  // Finds the feature or creates it, so a default statement alone is enough to make a feature with
  // no options. It returns a position rather than a reference, since a later append can move the
  // features in memory.
  std::size_t featureAt(std::string_view name) {
    auto& features = DescriptionBuilder::features(description);
    for (std::size_t i = 0; i < features.size(); ++i) {
      if (features[i].name == name) return i;
    }
    DescriptionFeature feature;
    feature.name = std::string(name);
    feature.index = DescriptionFeatureIndex(name);
    features.push_back(std::move(feature));
    drafts.emplace_back();
    return features.size() - 1;
  }
  DescriptionFeature& feature(std::size_t at) { return DescriptionBuilder::features(description)[at]; }

  // An option named again in a later statement is the same option. A new option's
  // requires-page-region flag is 1, so a "RequiresPageRegion" that names a slot before its
  // "InputSlot" statement keeps its effect.
  DescriptionOption& option(std::string_view featureName, std::string_view name) {
    // The returned reference is good only until another option is added to the same feature.
    auto& options = feature(featureAt(featureName)).options;
    for (auto& option : options) {
      if (option.name == name) return option;
    }
    DescriptionOption option;
    option.name = std::string(name);
    options.push_back(std::move(option));
    return options.back();
  }

  // Resolves the defaults and spreads the input slots' "All" setting over every slot.
  void finish() {
    auto& features = DescriptionBuilder::features(description);
    int* table = DescriptionBuilder::featureTable(description);
    for (std::size_t i = 0; i < features.size(); ++i) {
      DescriptionFeature& f = features[i];
      const FeatureDraft& draft = drafts[i];
      if (f.index == kFeatureResolution) {
        // A default named without any option to print with is no resolution at all.
        int dpi = 0;
        // A default of "600dpi" gives 600. Without a default statement the first option decides,
        // so "1200x600dpi" gives 1200. A name without leading digits, such as "Fine", gives 0 and
        // ends up as 300.
        if (!f.options.empty()) {
          dpi = DescriptionIntegerPrefix(draft.hasDefault ? draft.defaultName : f.options.front().name);
        }
        f.defaultValue = dpi > 0 ? dpi : 300;
      } else {
        // Stays 0, the first option, when no default was given or when it names an option that is
        // not listed. This keeps the value within the range the cache reader accepts.
        f.defaultValue = 0;
        if (draft.hasDefault) {
          for (std::size_t o = 0; o < f.options.size(); ++o) {
            if (f.options[o].name == draft.defaultName) {
              f.defaultValue = static_cast<int>(o);
              break;
            }
          }
        }
      }
      // Applied after the whole file has been read, so "All" overrides the flags of single slots
      // whichever statement came first.
      if (f.index == kFeatureInputSlot && draft.pageRegionForAll >= 0) {
        for (auto& option : f.options) option.requiresPageRegion = draft.pageRegionForAll;
      }
      // Feature names are unique here, so no table entry is written twice. Entries of features
      // that did not appear keep their -1.
      if (f.index < kDescriptionFeatureTableSize) table[f.index] = static_cast<int>(i);
    }
  }
};

using Handler = bool (*)(DescriptionParse&, const DescriptionStatement&, std::string_view feature);

// The feature name is passed to the handler, which lets one function serve several keywords. For a
// keyword that is not repeatable, the first statement its handler accepts is the one that counts.
struct KeywordHandler {
  std::string_view keyword;
  OptionShape option;
  ValueShape value;
  bool repeatable;
  Handler handle;  // false: the statement is ignored
  std::string_view feature;
};

bool HandleColorDevice(DescriptionParse& p, const DescriptionStatement& s, std::string_view) {
  // The comparison is exact, so "true" or other text turns colour off.
  DescriptionBuilder::colorDevice(p.description) = s.value == "True" ? 1 : 0;
  return true;
}

bool HandleLanguageLevel(DescriptionParse& p, const DescriptionStatement& s, std::string_view) {
  std::string_view text = s.value;
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  // Returning false leaves the model code as it was and does not mark the keyword as handled, so a
  // later statement can still set it.
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  // " 3" gives 3 and "-2" gives 0. Only the leading digits count, so "2.5" gives 2.
  DescriptionBuilder::modelCode(p.description) = negative ? 0 : DescriptionIntegerPrefix(text);
  return true;
}

bool HandleOption(DescriptionParse& p, const DescriptionStatement& s, std::string_view feature) {
  DescriptionOption& option = p.option(feature, s.option);
  // The translation and the value are each taken from the first statement that brings one. An
  // option that RequiresPageRegion or SetResolution created earlier has no value yet and gets it
  // here.
  if (s.hasTranslation && !option.hasTranslation) {
    option.translation = s.translation;
    option.hasTranslation = true;
  }
  if (!option.hasValue) {
    option.value = s.value;
    option.hasValue = true;
  }
  return true;
}

bool HandleSetResolution(DescriptionParse& p, const DescriptionStatement& s, std::string_view feature) {
  DescriptionOption& option = p.option(feature, s.option);
  // An empty string doubles as "not set yet", so an empty first value gives way to a later one.
  if (option.value2.empty()) option.value2 = s.value;  // like the value: the first one counts
  return true;
}

bool HandleDefault(DescriptionParse& p, const DescriptionStatement& s, std::string_view feature) {
  // Creates the feature if needed. "InstalledMemory" exists only through this path, as no row of
  // kHandlers adds options to it.
  FeatureDraft& draft = p.drafts[p.featureAt(feature)];
  if (!draft.hasDefault) {
    draft.defaultName = s.value;
    draft.hasDefault = true;
  }
  return true;
}

bool HandleRequiresPageRegion(DescriptionParse& p, const DescriptionStatement& s,
                              std::string_view feature) {
  const int flag = s.value == "False" ? 0 : 1;
  // "All" is held in the draft because slots may still be added by later statements, and it does
  // not become an option itself. For a single slot the last statement counts.
  if (s.option == "All") {
    p.drafts[p.featureAt(feature)].pageRegionForAll = flag;
  } else {
    p.option(feature, s.option).requiresPageRegion = flag;
  }
  return true;
}

bool HandleNothing(DescriptionParse&, const DescriptionStatement&, std::string_view) { return true; }

// The lookup stops at the first row with a matching keyword, so a second row for the same keyword
// would have no effect.
constexpr KeywordHandler kHandlers[] = {
    {"ColorDevice", OptionShape::None, ValueShape::UnquotedNonEmpty, false, HandleColorDevice, ""},
    {"LanguageLevel", OptionShape::None, ValueShape::QuotedOrUnquoted, false, HandleLanguageLevel, ""},
    {"InputSlot", OptionShape::Required, ValueShape::Quoted, true, HandleOption, "InputSlot"},
    {"DefaultInputSlot", OptionShape::None, ValueShape::UnquotedNonEmpty, false, HandleDefault, "InputSlot"},
    {"RequiresPageRegion", OptionShape::Required, ValueShape::UnquotedNonEmpty, true,
     HandleRequiresPageRegion, "InputSlot"},
    {"Collate", OptionShape::Required, ValueShape::Quoted, true, HandleOption, "Collate"},
    {"Duplex", OptionShape::Required, ValueShape::Quoted, true, HandleOption, "Duplex"},
    {"ManualFeed", OptionShape::Required, ValueShape::Quoted, true, HandleOption, "ManualFeed"},
    {"DefaultCollate", OptionShape::None, ValueShape::UnquotedNonEmpty, false, HandleDefault, "Collate"},
    {"DefaultDuplex", OptionShape::None, ValueShape::UnquotedNonEmpty, false, HandleDefault, "Duplex"},
    {"DefaultManualFeed", OptionShape::None, ValueShape::UnquotedNonEmpty, false, HandleDefault,
     "ManualFeed"},
    {"Resolution", OptionShape::Required, ValueShape::Quoted, true, HandleOption, "Resolution"},
    {"SetResolution", OptionShape::Required, ValueShape::Quoted, true, HandleSetResolution, "Resolution"},
    {"DefaultResolution", OptionShape::None, ValueShape::UnquotedNonEmpty, false, HandleDefault,
     "Resolution"},
    {"DefaultInstalledMemory", OptionShape::None, ValueShape::UnquotedNonEmpty, false, HandleDefault,
     "InstalledMemory"},
    {"End", OptionShape::Any, ValueShape::Any, true, HandleNothing, ""},
};
constexpr std::size_t kHandlerCount = std::size(kHandlers);

// A statement of the wrong shape is ignored and does not fail the parse.
bool HasShape(const KeywordHandler& handler, const DescriptionStatement& s) {
  switch (handler.option) {
    case OptionShape::None:
      if (s.hasOption) return false;
      break;
    case OptionShape::Required:
      if (!s.hasOption) return false;
      break;
    case OptionShape::Any:
      break;
  }
  switch (handler.value) {
    case ValueShape::UnquotedNonEmpty:
      return s.valueKind == DescriptionValueKind::Unquoted && !s.value.empty();
    case ValueShape::Quoted:
      return s.valueKind == DescriptionValueKind::Quoted;
    case ValueShape::QuotedOrUnquoted:
      return s.valueKind == DescriptionValueKind::Quoted || s.valueKind == DescriptionValueKind::Unquoted;
    case ValueShape::Any:
      return true;
  }
  return false;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  // Binary mode keeps line endings as they are in the file, which the checksum relies on. An empty
  // file yields an empty string, not nullopt.
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace

std::unique_ptr<Description> ParseDescription(const std::filesystem::path& path) {
  try {
    const std::optional<std::string> bytes = ReadWholeFile(path);
    if (!bytes) return nullptr;
    DescriptionParse parse;
    DescriptionBuilder::path(parse.description) = DescriptionPathText(path);
    DescriptionBuilder::checksum(parse.description) =
        DescriptionChecksum(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());

    // One flag per row of kHandlers, set only when a handler accepted a statement.
    bool handled[kHandlerCount] = {};
    DescriptionStatementReader reader(*bytes);
    DescriptionStatement statement;
    for (;;) {
      const DescriptionReadResult result = reader.next(statement);
      if (result == DescriptionReadResult::End) break;
      if (result == DescriptionReadResult::Failed) return nullptr;
      if (result == DescriptionReadResult::Skipped) continue;
      if (statement.keyword.front() == '?') continue;  // queries are for the host, not for us
      for (std::size_t i = 0; i < kHandlerCount; ++i) {
        const KeywordHandler& handler = kHandlers[i];
        if (handler.keyword != statement.keyword) continue;
        // A second "ColorDevice" after an accepted one is dropped. A malformed first one leaves
        // the flag clear, so the next well-formed one is used.
        if ((handled[i] && !handler.repeatable) || !HasShape(handler, statement)) break;
        if (handler.handle(parse, statement, handler.feature)) handled[i] = true;
        break;
      }
    }
    parse.finish();
    return std::make_unique<Description>(std::move(parse.description));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace qv
