// Splitting a command's arguments into words, switches and options with values.
#pragma once

#include <functional>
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
  std::vector<std::string> words;                           // positional arguments in order
  std::set<std::string> switches;                           // given switches, e.g. "--json"
  std::map<std::string, std::vector<std::string>> options;  // option → its values in order, e.g. "--model" → {"QV-620"}

  bool has(std::string_view name) const { return switches.count(std::string(name)) > 0; }
  // The option's value (the last one of a repeatable option); nullptr when it is not given.
  const std::string* option(std::string_view name) const;
  // Every value of a repeatable option, in order.
  std::vector<std::string> values(std::string_view name) const;
};

// An option that takes a value, and what the value is called when it is missing
// ("--png needs a file name prefix").
struct AcceptedOption {
  AcceptedOption(const char* name, const char* value = "a value") : name(name), value(value) {}
  const char* name;
  const char* value;
};

// What a command accepts besides its words: switches (no value) and options (one value, given as
// "--name VALUE" or "--name=VALUE"). "--" ends the options, so that a word may begin with "-".
struct AcceptedArguments {
  std::initializer_list<const char*> switches;
  std::initializer_list<AcceptedOption> options;
  const char* command = nullptr;  // the command word whose usage follows an error
  // Options that may be given more than once, each value kept.
  std::initializer_list<const char*> repeatable = {};
  // Takes each word (name empty) and each option value as it is read, after the arguments before
  // it, so that errors come in the order of the command line; may keep what it converts.
  // Returns the message that refuses the argument, or an empty one.
  std::function<std::string(const ParsedArguments& before, std::string_view name, const std::string& value)> take;
  // Only "--" starts an option: "-x" is a word (print's file names).
  bool singleDashWords = false;
  // Arguments are matched as written (decode): "--" ends nothing, a switch takes no "=VALUE", and
  // an unknown option is named with its value ("unknown option --json=1").
  bool asWritten = false;
};

// nullopt after writing "qv620: ..." to err for an unknown option, a missing value, a value given
// to a switch, an option given twice or what take refuses, followed by the command's usage when
// it is named.
std::optional<ParsedArguments> ParseArguments(const std::vector<std::string>& args,
                                              const AcceptedArguments& accepted, std::ostream& err);

}  // namespace qv::cli
