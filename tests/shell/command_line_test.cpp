#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shell {
namespace {

struct Case {
  std::string tail;
  int count;
  std::vector<std::string> args;  // ArgList 1 to 3
};

TEST(SplitCommandLine, SplitsAtBlanksAndTabsIntoUpperCaseArguments) {
  const Case cases[] = {
      {"", 0, {"", "", ""}},
      {"      ", 0, {"", "", ""}},
      {" /c   notes.txt    show   extra", 3, {"/C", "NOTES.TXT", "SHOW"}},
      {"a\tb", 2, {"A", "B", ""}},
      {"\t/v", 1, {"/V", "", ""}},
      {" /V/C", 1, {"/V/C", "", ""}},
      {" \"a b\"", 2, {"\"A", "B\"", ""}},
      {" /c not\x87s.txt", 2, {"/C", "NOT\x87S.TXT", ""}},
      {" x y\rz", 2, {"X", "Y", ""}},
  };
  for (const Case& c : cases) {
    ArgList args;
    int count = -1;
    SplitCommandLine(c.tail, count, args, 3);
    EXPECT_EQ(count, c.count) << c.tail;
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(args(i), c.args[i - 1]) << c.tail << " arg " << i;
  }
}

TEST(SplitCommandLine, StopsAtMaxArgs) {
  ArgList args;
  int count = 0;
  SplitCommandLine("a b c", count, args, 1);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(args(1), "A");
  EXPECT_EQ(args(2), "");
}

TEST(CommandTail, DropsLeadingBlanksAndUpperCasesAsciiOnly) {
  EXPECT_EQ(CommandTail("   abc \x81z\r ignored"), "ABC \x81Z");
}

}  // namespace
}  // namespace shell
