// Command argument splitting with plain errors for what a command does not accept.
#include "cli/arguments.h"

#include <algorithm>
#include <ostream>

#include "cli/usage.h"

namespace qv::cli {
namespace {

bool Listed(std::initializer_list<const char*> names, std::string_view name) {
  return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
}

std::nullopt_t Refuse(const AcceptedArguments& accepted, const std::string& message, std::ostream& err) {
  if (accepted.command != nullptr) {
    UsageError(err, accepted.command, message);
  } else {
    err << "qv620: " << message << "\n";
  }
  return std::nullopt;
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
        return Refuse(accepted, name + " takes no value", err);
      }
      parsed.switches.insert(name);
      continue;
    }
    if (!Listed(accepted.options, name)) {
      return Refuse(accepted, "unknown option " + name, err);
    }
    std::string value;
    if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      value = args[++i];
    } else {
      return Refuse(accepted, name + " needs a value", err);
    }
    if (!parsed.options.emplace(name, value).second) {
      return Refuse(accepted, name + " given twice", err);
    }
  }
  return parsed;
}

}  // namespace qv::cli
