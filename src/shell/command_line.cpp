/*
 * Turns the raw command tail into upper-case arguments: SplitCommandLine first passes its input
 * through CommandTail, so it takes raw text as well as a finished tail.
 */
#include "shell/command_line.h"

#include "pc/ascii_case.h"

namespace shell {

std::string CommandTail(std::string_view raw) {
  raw = raw.substr(0, raw.find('\r'));
  const auto first = raw.find_first_not_of(' ');
  return pc::AsciiUpper(first == std::string_view::npos ? std::string_view{} : raw.substr(first));
}

ArgList SplitCommandLine(std::string_view tail, int maxArgs) {
  ArgList args;
  int argCount = 0;
  bool inArgument = false;
  const std::string upper = CommandTail(tail);
  for (const char c : upper) {
    if (c == ' ' || c == '\t') {
      inArgument = false;
      continue;
    }
    if (!inArgument) {
      // With maxArgs 2, "a b c" stops at the c and gives A and B.
      if (argCount == maxArgs) return args;
      ++argCount;
      inArgument = true;
    }
    args(argCount) += c;
  }
  return args;
}

}  // namespace shell
