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

// An option a command takes.
struct Option {
  enum class Type : std::uint8_t {
    kFlag,     // no value
    kNumber,   // a whole number from min to max
    kCharset,  // a charset that iconv knows
    kText,     // any text
    kPath,     // a file's name: any text but none
    kChoice,   // one of its words
  };
  const char* name;        // "--page"
  Type type;
  const char* value;       // its value's name in --help ("N"), "" for a flag
  const char* help;        // what it does, English (N_)
  int min = 0;
  int max = 0;
  std::span<const std::string_view> words = {};  // a kChoice option's, at least two
};

struct Arguments {
  struct Given {
    const Option* option;
    std::string text;  // the value as given, "" for a flag
    int number = 0;    // a kNumber option's value
  };
  std::vector<std::string> operands;
  std::vector<Given> given;  // in the order given

  bool Has(std::string_view name) const { return Last(name) != nullptr; }
  // The value of the option as given last, or `otherwise`.
  std::string_view Text(std::string_view name, std::string_view otherwise = {}) const;
  int Number(std::string_view name, int otherwise) const;
  // Operand i (from 0), or "" when there are fewer.
  const std::string& Operand(std::size_t i) const;

 private:
  const Given* Last(std::string_view name) const;
};

// Which of `names` the long option `given` ("--page", or a prefix such as
// "--pa") names: the one it equals, or the one it alone begins; else the
// usage error.
Result<std::size_t> FindName(std::string_view given, std::span<const std::string_view> names);

// The usage error for an operand past the most a command takes.
Diagnostic ExtraOperand(std::string_view operand);

// Reads the arguments after a command's switch, as the shell passed them.
// Gives the usage error for an option the command does not take, one without
// a value or with a bad one, an empty operand or name, and fewer operands
// than `fewest` or more than `most`.
Result<Arguments> ReadArguments(std::span<const std::string> args, std::span<const Option> options,
                                std::size_t fewest, std::size_t most);

}  // namespace shell
