// The command lines of the Linux commands, read with getopt_long's
// conventions: "--name value" or "--name=value" anywhere after the command's
// switch, "--" ending the options, every other argument an operand.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace shell {

// An option a command takes, and which of its values are good.
struct OptionSpec {
  std::string_view name;  // "--page"
  bool (*valid)(std::string_view value);
};

struct Arguments {
  std::vector<std::string> operands;
  // The options given, each with its value, in the order given.
  std::vector<std::pair<std::string_view, std::string>> values;

  // The value of the option as given last, or `otherwise`.
  std::string_view Value(std::string_view name, std::string_view otherwise = {}) const;
  // Operand i (from 0), or "" when there are fewer.
  const std::string& Operand(std::size_t i) const;
};

// Reads the arguments after a command's switch, as the shell passed them.
// Gives the usage error's line (CP857) for an option the command does not
// take, an option without a value or with a bad one, an empty operand, or an
// operand beyond maxOperands.
std::variant<Arguments, std::string> ReadArguments(std::span<const std::string> args,
                                                   std::span<const OptionSpec> options, std::size_t maxOperands);

// The usage error for an option that the program or a command does not
// know; option is as the shell passed it.
std::string UnknownOption(std::string_view option);

}  // namespace shell
