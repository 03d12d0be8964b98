// Splitting a command's arguments into words, switches and options with values.
#pragma once

#include <initializer_list>
#include <iosfwd>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace qv::cli {

struct ParsedArguments {
  std::vector<std::string> words;              // positional arguments in order
  std::set<std::string> switches;              // given switches, e.g. "--json"
  std::map<std::string, std::string> options;  // option → value, e.g. "--model" → "QV-620"

  bool has(std::string_view name) const { return switches.count(std::string(name)) > 0; }
  const std::string* option(std::string_view name) const;
};

// What a command accepts besides its words: switches (no value) and options (one value, given as
// "--name VALUE" or "--name=VALUE"). "--" ends the options, so that a word may begin with "-".
struct AcceptedArguments {
  std::initializer_list<const char*> switches;
  std::initializer_list<const char*> options;
  const char* command = nullptr;  // the command word whose usage follows an error
};

// nullopt after writing "qv620: ..." to err for an unknown option, a missing value, a value given
// to a switch or an option given twice, followed by the command's usage when it is named.
std::optional<ParsedArguments> ParseArguments(const std::vector<std::string>& args,
                                              const AcceptedArguments& accepted, std::ostream& err);

}  // namespace qv::cli
