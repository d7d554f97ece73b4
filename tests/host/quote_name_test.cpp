// Names quoted for messages as the core utilities' ls quotes them: ls itself
// is the peer, run on files of those names.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "host/host_text.h"
#include "support/binary_run.h"
#include "support/files.h"

namespace host {
namespace {

TEST(QuoteName, QuotesAsLsDoes) {
  const std::string names[] = {
      "plain.txt", "x y",         "it's.txt",   "'",   "a\n",      "two\nlines.txt", "\x1b[31mred.txt",
      "bad\xff.txt", "çağ ışık.txt", "a=b",        "#x",  "x#",       "~x",             "x~",
      "\x01",      "$HOME",       "q\"uote",    "it's $x", "tab\there", "semi;colon", "a\\b",
      "-n.txt",    "100%",        "a,b+c:d@e",  "ü",   "back`tick",
  };
  // The directory must hold nothing but these files, since every line ls prints is compared. No
  // name contains a slash, so each one can be a file in it.
  support::TempDir dir;
  for (const std::string& name : names) ASSERT_TRUE(support::WriteFile(dir / name, "")) << name;
  for (const bool always : {false, true}) {
    SCOPED_TRACE(always ? "always" : "when needed");
    const support::Ended ls = support::RunBinary(
        {.args = {always ? "--quoting-style=shell-escape-always" : "--quoting-style=shell-escape", "-1", "-A"},
         .dir = dir.path(),
         .program = "ls",
         .argv0 = "ls"});
    ASSERT_EQ(ls.status, 0) << ls.err;
    // Sets are compared because ls sorts by its own rules, while the array has no particular
    // order.
    std::set<std::string> expected;
    std::istringstream lines(ls.out);
    // One line is one name even for "two\nlines.txt": both shell-escape styles print the newline
    // as the escape $'\n', never as a raw line break that would split the entry.
    for (std::string line; std::getline(lines, line);) expected.insert(line);
    std::set<std::string> quoted;
    for (const std::string& name : names) quoted.insert(QuoteName(name, always));
    EXPECT_EQ(quoted, expected);
  }
}

// No file can have an empty name, so ls cannot serve as the peer here and the expected text is
// written out. The quotes appear even when always is false.
TEST(QuoteName, AnEmptyNameIsTwoQuotes) {
  EXPECT_EQ(QuoteName("", false), "''");
  EXPECT_EQ(QuoteName("", true), "''");
}

}  // namespace
}  // namespace host
