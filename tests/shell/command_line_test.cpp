/*
 * Checks how a command tail is cut into arguments, using a table of tails with the arguments
 * expected from each, and how the tail is normalised as a whole. Both forms end at a carriage
 * return and turn only ASCII letters into upper case.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shell {
namespace {

struct Case {
  std::string tail;
  std::vector<std::string> args;  // ArgList 1 to 3
};

TEST(SplitCommandLine, SplitsAtBlanksAndTabsIntoUpperCaseArguments) {
  const Case cases[] = {
      {"", {"", "", ""}},
      {"      ", {"", "", ""}},
      {" /c   notes.txt    show   extra", {"/C", "NOTES.TXT", "SHOW"}},
      {"a\tb", {"A", "B", ""}},
      {"\t/v", {"/V", "", ""}},
      {" /V/C", {"/V/C", "", ""}},
      {" \"a b\"", {"\"A", "B\"", ""}},
      {" /c not\x87s.txt", {"/C", "NOT\x87S.TXT", ""}},
      {" x y\rz", {"X", "Y", ""}},
  };
  for (const Case& c : cases) {
    const ArgList args = SplitCommandLine(c.tail, 3);
    // Arguments count from 1 and the vector from 0; asking for one that the tail lacks gives an
    // empty string.
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(args(i), c.args[i - 1]) << c.tail << " arg " << i;
  }
}

TEST(SplitCommandLine, StopsAtMaxArgs) {
  const ArgList args = SplitCommandLine("a b c", 1);
  EXPECT_EQ(args(1), "A");
  EXPECT_EQ(args(2), "");
}

TEST(CommandTail, DropsLeadingBlanksAndUpperCasesAsciiOnly) {
  EXPECT_EQ(CommandTail("   abc \x81z\r ignored"), "ABC \x81Z");
}

}  // namespace
}  // namespace shell
