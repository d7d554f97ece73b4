// The command lines of the Linux commands, read with getopt_long's
// conventions: "--name value" or "--name=value" anywhere after the command's
// switch, a name shortened to any prefix that names one option alone, "--"
// ending the options, every other argument an operand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/result.h"

namespace shell {

// An option a command takes, and what it holds for the others and the
// operands: the rules between them are checked where the arguments are read.
struct Option {
  enum class Type : std::uint8_t {
    kFlag,     // no value
    kNumber,   // a whole number from min to max
    kCharset,  // a charset that iconv knows
    kText,     // any text
    kPath,     // a file's name: any text but none
    kChoice,   // one of its words
  };
  // Another option given: a flag ("--sauce"), or a kChoice option with one
  // of its words ("--format bin").
  struct Condition {
    std::string_view name;
    std::string_view word = {};
  };
  // Another option given that refuses this one, and the usage error that
  // says why (English, N_).
  struct Refusal {
    Condition by;
    const char* text;
  };
  const char* name;        // "--page"
  Type type;
  const char* value;       // its value's name in --help ("N"), "" for a flag
  const char* help;        // what it does, English (N_)
  int min = 0;
  int max = 0;
  std::span<const std::string_view> words = {};  // a kChoice option's, at least two
  // The value taken when the option is not given, as it would be given
  // ("9"); "" for none. --help tells it after the help when tellsDefault,
  // else the help says it in its own words, or nothing of it.
  std::string_view byDefault = {};
  bool tellsDefault = false;
  // Given, the option needs one of these given too (at least two).
  std::span<const Condition> needs = {};
  std::span<const Refusal> refusals = {};
  // Given, the most operands the command takes instead of its own; 0 for
  // the command's own.
  std::size_t most = 0;
};

struct Arguments {
  struct Given {
    const Option* option;
    std::string text;  // the value as given, "" for a flag
    int number = 0;    // a kNumber option's value
  };
  // --help (or -h) or --version among the options, as the core utilities
  // take them anywhere: the answer asked for in place of the command. The
  // arguments after it are not read.
  enum class Answer : std::uint8_t { kNone, kHelp, kVersion };
  Answer answer = Answer::kNone;
  std::vector<std::string> operands;
  std::vector<Given> given;  // in the order given
  std::span<const Option> options;  // the command's, whose defaults count

  bool Has(std::string_view name) const { return Last(name) != nullptr; }
  // The value of the option as given last, else the option's default: ""
  // and 0 for none.
  std::string_view Text(std::string_view name) const;
  int Number(std::string_view name) const;
  // Whether the condition's option is given, with its word as given last
  // where it names one.
  bool Holds(const Option::Condition& condition) const;
  // Operand i (from 0), or "" when there are fewer.
  const std::string& Operand(std::size_t i) const;

 private:
  const Given* Last(std::string_view name) const;
  const Option* Find(std::string_view name) const;
};

// Which of `names` the long option `given` ("--page", or a prefix such as
// "--pa") names: the one it equals, or the one it alone begins; else the
// usage error.
Result<std::size_t> FindName(std::string_view given, std::span<const std::string_view> names);

// The usage error for an operand past the most a command takes.
Diagnostic ExtraOperand(std::string_view operand);

// Reads the arguments after a command's switch, as the shell passed them.
// Gives the usage error for an option the command does not take, one without
// a value or with a bad one, an empty operand or name, fewer operands than
// `fewest` or more than `most` (or than the options given allow), and an
// option given without what it needs or with what refuses it. --help, -h
// and --version (or a prefix of theirs) stop the reading there with the
// answer asked for.
Result<Arguments> ReadArguments(std::span<const std::string> args, std::span<const Option> options,
                                std::size_t fewest, std::size_t most);

}  // namespace shell
