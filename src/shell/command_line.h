// The command tail and its split into up to three upper-case arguments.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace shell {

// Arguments 1 to 3 of the command line.
class ArgList {
 public:
  std::string& operator()(int index) { return items_.at(index - 1); }
  const std::string& operator()(int index) const { return items_.at(index - 1); }

 private:
  std::array<std::string, 3> items_;
};

// The text after the program name up to a carriage return, leading blanks
// removed, a to z turned into A to Z; other bytes stay as they are.
std::string CommandTail(std::string_view raw);

// Splits the tail at blanks and tabs into at most maxArgs (1 to 3)
// arguments; the rest of the tail is ignored.
ArgList SplitCommandLine(std::string_view tail, int maxArgs);

}  // namespace shell
