#include "shell/arguments.h"

#include <algorithm>
#include <cerrno>
#include <charconv>

#include "host/host_text.h"

namespace shell {

namespace {

// A kNumber option's value, or the usage error.
Result<int> NumberOf(const Option& option, std::string_view value) {
  int n = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
  if (error != std::errc{} || end != value.data() + value.size() || n < option.min || n > option.max) {
    return UsageError(N_("invalid value %s for %s (%s to %s); see: dorvekap --help"),
                      {Argument::Quoted(value), Argument::Text(option.name), Argument::Number(option.min),
                       Argument::Number(option.max)});
  }
  return n;
}

// Whether iconv takes a kCharset option's value: else a usage error where it
// knows no such charset, or the failure that says why it cannot take it
// (no memory, too many open files).
Status CheckCharset(const Option& option, const std::string& charset) {
  const int e = host::CharsetError(charset);
  if (e == 0) return Done{};
  if (e == EINVAL) {
    return UsageError(N_("unknown charset %s for %s; see: dorvekap --help"),
                      {Argument::Quoted(charset), Argument::Text(option.name)});
  }
  return Diagnostic{.text = N_("cannot convert text of the charset %s"),
                    .arguments = {Argument::Quoted(charset)},
                    .systemError = e};
}

// Whether a kChoice option's value is one of its words; else the usage
// error, which lists them as "a, b or c".
Status CheckChoice(const Option& option, std::string_view value) {
  const std::span<const std::string_view> words = option.words;
  if (std::find(words.begin(), words.end(), value) != words.end()) return Done{};
  std::string others;
  for (const std::string_view word : words.first(words.size() - 1)) {
    others += (others.empty() ? "" : ", ") + std::string(word);
  }
  return UsageError(N_("invalid value %s for %s (%s or %s); see: dorvekap --help"),
                    {Argument::Quoted(value), Argument::Text(option.name), Argument::Text(others),
                     Argument::Text(words.back())});
}

// How a condition reads in a message: "--sauce", "--format bin".
std::string ConditionText(const Option::Condition& condition) {
  return std::string(condition.name) + (condition.word.empty() ? "" : " ") + std::string(condition.word);
}

// The usage error of the first rule that the options given break, in the
// order of the command's options: one given without what it needs, or with
// what refuses it; then that of an operand past the most they allow.
Status CheckRules(const Arguments& read, std::size_t most) {
  for (const Option& option : read.options) {
    if (!read.Has(option.name)) continue;
    most = std::max(most, option.most);
    const std::span<const Option::Condition> needs = option.needs;
    if (!needs.empty() && std::none_of(needs.begin(), needs.end(), [&](const auto& c) { return read.Holds(c); })) {
      std::string others;
      for (const Option::Condition& c : needs.first(needs.size() - 1)) {
        others += (others.empty() ? "" : ", ") + ConditionText(c);
      }
      return UsageError(
          // TRANSLATORS: an option, then those it needs one of: all but the
          // last ("--sauce"), and the last ("--format bin").
          N_("%s goes with %s or %s; see: dorvekap --help"),
          {Argument::Text(option.name), Argument::Text(others), Argument::Text(ConditionText(needs.back()))});
    }
    for (const Option::Refusal& refusal : option.refusals) {
      if (read.Holds(refusal.by)) return UsageError(refusal.text);
    }
  }
  if (read.operands.size() > most) return ExtraOperand(read.operands[most]);
  return Done{};
}

}  // namespace

const Arguments::Given* Arguments::Last(std::string_view name) const {
  // Compares the names' text, not their pointers, so a name from anywhere matches. After "--page 2
  // --page 3" the reverse search finds the 3.
  const auto last = std::find_if(given.rbegin(), given.rend(), [&](const Given& g) { return g.option->name == name; });
  return last == given.rend() ? nullptr : &*last;
}

const Option* Arguments::Find(std::string_view name) const {
  const auto found = std::find_if(options.begin(), options.end(), [&](const Option& o) { return o.name == name; });
  return found == options.end() ? nullptr : &*found;
}

std::string_view Arguments::Text(std::string_view name) const {
  if (const Given* g = Last(name)) return g->text;
  const Option* option = Find(name);
  return option == nullptr ? std::string_view{} : option->byDefault;
}

int Arguments::Number(std::string_view name) const {
  if (const Given* g = Last(name)) return g->number;
  const std::string_view byDefault = Text(name);
  int n = 0;
  std::from_chars(byDefault.data(), byDefault.data() + byDefault.size(), n);
  return n;
}

bool Arguments::Holds(const Option::Condition& condition) const {
  return Has(condition.name) && (condition.word.empty() || Text(condition.name) == condition.word);
}

const std::string& Arguments::Operand(std::size_t i) const {
  // Static, so that the reference returned for a missing operand stays valid after the call.
  static const std::string kNone;
  return i < operands.size() ? operands[i] : kNone;
}

Result<std::size_t> FindName(std::string_view given, std::span<const std::string_view> names) {
  const auto exact = std::find(names.begin(), names.end(), given);
  if (exact != names.end()) return static_cast<std::size_t>(exact - names.begin());
  std::vector<std::size_t> begun;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (given.size() > 2 && names[i].starts_with(given)) begun.push_back(i);
  }
  if (begun.size() == 1) return begun.front();
  if (begun.empty()) return UsageError(N_("unknown option %s; see: dorvekap --help"), {Argument::Quoted(given)});
  std::string candidates;
  for (const std::size_t i : begun) candidates += (candidates.empty() ? "" : ", ") + std::string(names[i]);
  return UsageError(N_("option %s is ambiguous: %s; see: dorvekap --help"),
                    {Argument::Quoted(given), Argument::Text(candidates)});
}

Diagnostic ExtraOperand(std::string_view operand) {
  return UsageError(N_("extra operand %s; see: dorvekap --help"), {Argument::Quoted(operand)});
}

Result<Arguments> ReadArguments(std::span<const std::string> args, std::span<const Option> options,
                                std::size_t fewest, std::size_t most) {
  std::vector<std::string_view> names;
  // Operands are counted once the options are read, as getopt permutes
  // them: an answer or an option's error after an operand too many comes
  // first. The first operand past the most that any option allows is the
  // one refused; one past what the options given allow, once they are all
  // read.
  std::size_t mostOfAll = most;
  for (const Option& option : options) {
    names.emplace_back(option.name);
    mostOfAll = std::max(mostOfAll, option.most);
  }
  // After the command's own, the answers every command takes.
  constexpr std::string_view kHelp = "--help";
  constexpr std::string_view kVersion = "--version";
  names.emplace_back(kHelp);
  names.emplace_back(kVersion);
  Arguments read;
  read.options = options;
  std::optional<Diagnostic> extra;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || arg == "-" || !arg.starts_with("-")) {
      if (arg.empty()) return UsageError(N_("a file name cannot be empty; see: dorvekap --help"));
      if (read.operands.size() == mostOfAll) {
        if (!extra) extra = ExtraOperand(arg);
        continue;
      }
      read.operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    const std::size_t equals = arg.find('=');
    const std::string_view name = std::string_view(arg).substr(0, equals);
    if (arg == "-h") {
      read.answer = Arguments::Answer::kHelp;
      return read;
    }
    if (!name.starts_with("--")) {
      return UsageError(N_("unknown option %s; see: dorvekap --help"), {Argument::Quoted(name)});
    }
    Result<std::size_t> found = FindName(name, names);
    if (!found.ok()) return found.failure();
    if (found.value() >= options.size()) {
      if (equals != std::string::npos) {
        return UsageError(N_("option %s takes no value; see: dorvekap --help"), {Argument::Text(names[found.value()])});
      }
      read.answer = names[found.value()] == kHelp ? Arguments::Answer::kHelp : Arguments::Answer::kVersion;
      return read;
    }
    const Option& option = options[found.value()];
    Arguments::Given given{&option, {}};
    if (option.type == Option::Type::kFlag) {
      if (equals != std::string::npos) {
        return UsageError(N_("option %s takes no value; see: dorvekap --help"), {Argument::Text(option.name)});
      }
      read.given.push_back(std::move(given));
      continue;
    }
    if (equals != std::string::npos) {
      given.text = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      given.text = args[++i];
    } else {
      return UsageError(N_("option %s needs a value; see: dorvekap --help"), {Argument::Text(option.name)});
    }
    if (option.type == Option::Type::kNumber) {
      Result<int> n = NumberOf(option, given.text);
      if (!n.ok()) return n.failure();
      given.number = n.value();
    } else if (option.type == Option::Type::kCharset) {
      Status charset = CheckCharset(option, given.text);
      if (!charset.ok()) return charset.failure();
    } else if (option.type == Option::Type::kPath && given.text.empty()) {
      return UsageError(N_("a file name cannot be empty; see: dorvekap --help"));
    } else if (option.type == Option::Type::kChoice) {
      Status chosen = CheckChoice(option, given.text);
      if (!chosen.ok()) return chosen.failure();
    }
    read.given.push_back(std::move(given));
  }
  if (extra) return *extra;
  if (read.operands.size() < fewest) return UsageError(N_("missing file operand; see: dorvekap --help"));
  Status rules = CheckRules(read, most);
  if (!rules.ok()) return rules.failure();
  return read;
}

}  // namespace shell
