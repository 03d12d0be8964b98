// Command argument splitting with plain errors for what a command does not accept.
#include "cli/arguments.h"

#include <algorithm>
#include <ostream>

namespace qv::cli {
namespace {

bool Listed(std::initializer_list<const char*> names, std::string_view name) {
  return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
}

}  // namespace

const std::string* ParsedArguments::option(std::string_view name) const {
  const auto it = options.find(std::string(name));
  return it == options.end() ? nullptr : &it->second;
}

std::optional<ParsedArguments> ParseArguments(const std::vector<std::string>& args,
                                              const AcceptedArguments& accepted, std::ostream& err) {
  ParsedArguments parsed;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      parsed.words.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    if (Listed(accepted.switches, name)) {
      if (equals != std::string::npos) {
        err << "qv620: " << name << " takes no value\n";
        return std::nullopt;
      }
      parsed.switches.insert(name);
      continue;
    }
    if (!Listed(accepted.options, name)) {
      err << "qv620: unknown option " << name << "\n";
      return std::nullopt;
    }
    std::string value;
    if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      value = args[++i];
    } else {
      err << "qv620: " << name << " needs a value\n";
      return std::nullopt;
    }
    if (!parsed.options.emplace(name, value).second) {
      err << "qv620: " << name << " given twice\n";
      return std::nullopt;
    }
  }
  return parsed;
}

}  // namespace qv::cli
