#include "shell/arguments.h"

#include <algorithm>

#include "platform/cp857.h"
#include "platform/host_text.h"

namespace shell {

namespace {

constexpr std::string_view kSeeHelp = " (yardım için: dorvekap --help)"_cp;

// "what: argument (yardım için: dorvekap --help)", the argument turned from
// the locale's charset.
std::string UsageLine(std::string_view what, std::string_view argument) {
  return std::string(what) + platform::LocaleToCp857(argument) + std::string(kSeeHelp);
}

}  // namespace

std::string_view Arguments::Value(std::string_view name, std::string_view otherwise) const {
  const auto last = std::find_if(values.rbegin(), values.rend(), [&](const auto& v) { return v.first == name; });
  return last == values.rend() ? otherwise : std::string_view(last->second);
}

const std::string& Arguments::Operand(std::size_t i) const {
  static const std::string kNone;
  return i < operands.size() ? operands[i] : kNone;
}

std::string UnknownOption(std::string_view option) { return UsageLine("Bilinmeyen seçenek: "_cp, option); }

std::variant<Arguments, std::string> ReadArguments(std::span<const std::string> args,
                                                   std::span<const OptionSpec> options, std::size_t maxOperands) {
  Arguments read;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || arg == "-" || !arg.starts_with("-")) {
      // No file has an empty name: '' is no "beside the input".
      if (arg.empty()) return UsageLine("Empty file name: ", "''");
      if (read.operands.size() == maxOperands) return UsageLine("Fazla argüman: "_cp, arg);
      read.operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    const std::size_t equals = arg.find('=');
    const std::string_view name = std::string_view(arg).substr(0, equals);
    const auto option = std::find_if(options.begin(), options.end(), [&](const OptionSpec& o) { return o.name == name; });
    if (!arg.starts_with("--") || option == options.end()) return UnknownOption(name);
    std::string value;
    if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      value = args[++i];
    } else {
      return UsageLine("Seçeneğin değeri eksik: "_cp, name);
    }
    if (!option->valid(value)) return UsageLine("Seçeneğin değeri geçersiz: "_cp, std::string(name) + " " + value);
    read.values.emplace_back(option->name, std::move(value));
  }
  return read;
}

}  // namespace shell
