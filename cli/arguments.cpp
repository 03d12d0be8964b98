// Command argument splitting with plain errors for what a command does not accept.
#include "cli/arguments.h"

#include <algorithm>
#include <ostream>

#include "cli/usage.h"

namespace qv::cli {
namespace {

// Walks the arguments once from left to right, sorts them into words, switches and option values,
// and stops at the first one it must refuse. ParseArguments asks IsWord first, then looks the name
// up among the switches and after that the options. Words and option values go through the
// caller's take before they are stored, so take sees only what came earlier. Errors leave through
// Refuse.
bool Listed(std::initializer_list<const char*> names, std::string_view name) {
  return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
}

const AcceptedOption* FindOption(std::initializer_list<AcceptedOption> options, std::string_view name) {
  const auto it = std::find_if(options.begin(), options.end(), [&](const AcceptedOption& o) { return name == o.name; });
  // The list's iterator is a plain pointer, so the match is returned directly; it points into the
  // caller's list.
  return it == options.end() ? nullptr : it;
}

// Returning nullopt_t lets ParseArguments report and leave in one return statement.
std::nullopt_t Refuse(const AcceptedArguments& accepted, const std::string& message, std::ostream& err) {
  if (accepted.command != nullptr) {
    UsageError(err, accepted.command, message);
  } else {
    err << "qv620: " << message << "\n";
  }
  return std::nullopt;
}

// The size test makes "" and a lone "-" words and guards arg[1]. "--" is not a word even with
// singleDashWords.
bool IsWord(const std::string& arg, const AcceptedArguments& accepted) {
  return arg.size() < 2 || arg[0] != '-' || (accepted.singleDashWords && arg[1] != '-');
}

}  // namespace

const std::string* ParsedArguments::option(std::string_view name) const {
  const auto it = options.find(std::string(name));
  // ParseArguments creates an entry only while adding a value, so back() has an element.
  return it == options.end() ? nullptr : &it->second.back();
}

std::vector<std::string> ParsedArguments::values(std::string_view name) const {
  const auto it = options.find(std::string(name));
  return it == options.end() ? std::vector<std::string>() : it->second;
}

std::optional<ParsedArguments> ParseArguments(const std::vector<std::string>& args,
                                              const AcceptedArguments& accepted, std::ostream& err) {
  ParsedArguments parsed;
  // What take refuses, in the order the arguments come.
  const auto taken = [&](std::string_view name, const std::string& value) {
    return accepted.take ? accepted.take(parsed, name, value) : std::string();
  };
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || IsWord(arg, accepted)) {
      if (const std::string problem = taken({}, arg); !problem.empty()) return Refuse(accepted, problem, err);
      parsed.words.push_back(arg);
      continue;
    }
    if (arg == "--" && !accepted.asWritten) {
      optionsEnded = true;
      continue;
    }
    const std::size_t equals = arg.find('=');
    // Without "=" the position is npos and the whole argument is the name. Only the first "="
    // splits: "--a=b=c" gives "--a" and "b=c".
    const std::string name = arg.substr(0, equals);
    const std::string unknown = "unknown option " + (accepted.asWritten ? arg : name);
    if (Listed(accepted.switches, name)) {
      if (equals != std::string::npos) return Refuse(accepted, accepted.asWritten ? unknown : name + " takes no value", err);
      parsed.switches.insert(name);
      continue;
    }
    const AcceptedOption* option = FindOption(accepted.options, name);
    if (option == nullptr) return Refuse(accepted, unknown, err);
    std::string value;
    if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      // The next argument is taken whatever it looks like, even one that begins with "-".
      value = args[++i];
    } else {
      return Refuse(accepted, name + " needs " + option->value, err);
    }
    if (parsed.options.count(name) > 0 && !Listed(accepted.repeatable, name)) {
      return Refuse(accepted, name + " given twice", err);
    }
    if (const std::string problem = taken(name, value); !problem.empty()) return Refuse(accepted, problem, err);
    parsed.options[name].push_back(value);
  }
  return parsed;
}

}  // namespace qv::cli
