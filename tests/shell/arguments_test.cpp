/*
 * Runs ReadArguments on argument lists that it must accept and on lists that it must refuse, all
 * against one option table and with one to two operands allowed. Accepted lists are checked
 * through the accessors of Arguments, refused ones by comparing the whole failure with a
 * UsageError built from the expected text and arguments. The expectations depend on the names,
 * ranges and order in the shared tables, so a change there reaches both tests.
 */
#include "shell/arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shell {
namespace {

// The order shows in the refusal message: the words before the last are joined as "round, square"
// and "flat" follows the "or".
constexpr std::string_view kShapes[] = {"round", "square", "flat"};
// The names overlap on purpose for the prefix rows: --pa and --pl each fit one option, while --c
// fits both --charset and --cell, which the message lists in this order. The two numbers of a
// kNumber entry are its inclusive limits, and they return as arguments of the range message.
constexpr Option kOptions[] = {
    {"--page", Option::Type::kNumber, "N", "", 1, 4},
    {"--name", Option::Type::kText, "NAME", ""},
    {"--charset", Option::Type::kCharset, "NAME", ""},
    {"--cell", Option::Type::kNumber, "N", "", 8, 9},
    {"--plain", Option::Type::kFlag, "", ""},
    {"--output", Option::Type::kPath, "PATH", ""},
    {"--shape", Option::Type::kChoice, "SHAPE", "", 0, 0, kShapes},
};

// When an option is repeated the last value counts, so --page 1 followed by --page 2 reads as 2.
// The first -- ends the options and is dropped; a second one after it is kept as an operand.
TEST(ReadArguments, TakesOptionsAnywhereInBothFormsUntilDoubleDash) {
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> operands;
    // 0 is the fallback passed to Number below; it lies outside the range 1 to 4, so it cannot be
    // mistaken for a value that was given.
    int page;  // the value that counts, 0 for none
    std::string name;
    // The defaults let rows that use neither a flag nor a choice stop after the name.
    bool plain = false;
    std::string shape = "";
  } cases[] = {
      {{"a"}, {"a"}, 0, ""},
      {{"a", "b"}, {"a", "b"}, 0, ""},
      {{"--page", "3", "a"}, {"a"}, 3, ""},
      {{"a", "--page=4", "b"}, {"a", "b"}, 4, ""},
      {{"--page", "1", "a", "--page", "2"}, {"a"}, 2, ""},
      {{"--name", "--page", "a"}, {"a"}, 0, "--page"},  // a value may look like an option
      {{"--name=", "a"}, {"a"}, 0, ""},
      {{"--name=x=y", "a"}, {"a"}, 0, "x=y"},
      {{"--", "--page", "-x"}, {"--page", "-x"}, 0, ""},
      {{"a", "--", "--"}, {"a", "--"}, 0, ""},
      {{"-"}, {"-"}, 0, ""},  // a lone dash is an operand
      // A prefix that names one option alone.
      {{"--pag", "2", "a"}, {"a"}, 2, ""},
      {{"--pa=3", "a"}, {"a"}, 3, ""},
      {{"a", "--n", "x", "--pl"}, {"a"}, 0, "x", true},
      {{"--plain", "a"}, {"a"}, 0, "", true},
      // A choice is any of its words.
      {{"a", "--shape", "round"}, {"a"}, 0, "", false, "round"},
      {{"--sh=flat", "a"}, {"a"}, 0, "", false, "flat"},
  };
  for (const auto& c : cases) {
    std::string what;
    for (const std::string& a : c.args) what += a + " ";
    SCOPED_TRACE(what);
    const Result<Arguments> read = ReadArguments(c.args, kOptions, 1, 2);
    // Must stop the row here on a refusal, as value() is read next.
    ASSERT_TRUE(read.ok()) << read.failure().text;
    const Arguments& a = read.value();
    EXPECT_EQ(a.operands, c.operands);
    EXPECT_EQ(a.Number("--page", 0), c.page);
    EXPECT_EQ(a.Text("--name"), c.name);
    EXPECT_EQ(a.Has("--plain"), c.plain);
    EXPECT_EQ(a.Text("--shape"), c.shape);
    // With at most two operands, index 2 is past the end in every row; asking for it must give an
    // empty text.
    EXPECT_EQ(a.Operand(2), "");
  }
}

// Each refusal is a usage error naming what was wrong.
TEST(ReadArguments, RefusesWhatTheCommandDoesNotTake) {
  const struct {
    std::vector<std::string> args;
    // The message with its %s places unfilled; the values are compared separately, in the order of
    // those places.
    std::string text;
    // Words the user typed are expected as Quoted, and the program's own option names and choices
    // as Text. A mistyped option is quoted without its value: --pagex=1 is reported as --pagex.
    // Where an option was abbreviated, only the typed word has to be a prefix of the name, not the
    // reverse, so --pages is unknown although it begins with --page.
    std::vector<Argument> arguments;
  } cases[] = {
      {{"a", "--pages", "1"}, "unknown option %s", {Argument::Quoted("--pages")}},
      {{"a", "--pagex=1"}, "unknown option %s", {Argument::Quoted("--pagex")}},
      {{"a", "-p", "1"}, "unknown option %s", {Argument::Quoted("-p")}},
      {{"a", "-n.txt"}, "unknown option %s", {Argument::Quoted("-n.txt")}},
      {{"a", "--c", "8"}, "option %s is ambiguous: %s", {Argument::Quoted("--c"), Argument::Text("--charset, --cell")}},
      {{"a", "--page"}, "option %s needs a value", {Argument::Text("--page")}},
      {{"a", "--plain=yes"}, "option %s takes no value", {Argument::Text("--plain")}},
      {{"a", "--page", "x"},
       "invalid value %s for %s (%s to %s)",
       {Argument::Quoted("x"), Argument::Text("--page"), Argument::Number(1), Argument::Number(4)}},
      {{"a", "--page=12"},
       "invalid value %s for %s (%s to %s)",
       {Argument::Quoted("12"), Argument::Text("--page"), Argument::Number(1), Argument::Number(4)}},
      {{"a", "--cell", "10"},
       "invalid value %s for %s (%s to %s)",
       {Argument::Quoted("10"), Argument::Text("--cell"), Argument::Number(8), Argument::Number(9)}},
      // A choice's words are taken whole and in their case.
      {{"a", "--shape", "oval"},
       "invalid value %s for %s (%s or %s)",
       {Argument::Quoted("oval"), Argument::Text("--shape"), Argument::Text("round, square"), Argument::Text("flat")}},
      {{"a", "--shape=Round"},
       "invalid value %s for %s (%s or %s)",
       {Argument::Quoted("Round"), Argument::Text("--shape"), Argument::Text("round, square"), Argument::Text("flat")}},
      {{"a", "--shape", "squ"},
       "invalid value %s for %s (%s or %s)",
       {Argument::Quoted("squ"), Argument::Text("--shape"), Argument::Text("round, square"), Argument::Text("flat")}},
      {{"a", "--shape="},
       "invalid value %s for %s (%s or %s)",
       {Argument::Quoted(""), Argument::Text("--shape"), Argument::Text("round, square"), Argument::Text("flat")}},
      {{"a", "--charset", "NO-SUCH-SET"},
       "unknown charset %s for %s",
       {Argument::Quoted("NO-SUCH-SET"), Argument::Text("--charset")}},
      {{"a", "b", "c"}, "extra operand %s", {Argument::Quoted("c")}},
      {{"a", "b", "--", "c"}, "extra operand %s", {Argument::Quoted("c")}},
      {{}, "missing file operand", {}},
      {{"--page", "2"}, "missing file operand", {}},
      {{"a", ""}, "a file name cannot be empty", {}},
      {{""}, "a file name cannot be empty", {}},
      {{"a", "--", ""}, "a file name cannot be empty", {}},
      {{"a", "--output="}, "a file name cannot be empty", {}},
      {{"a", "--out", ""}, "a file name cannot be empty", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The same limits as for the accepted lists: the third operand is the extra one, before or
    // after --, and options alone still leave the file operand missing.
    const Result<Arguments> read = ReadArguments(c.args, kOptions, 1, 2);
    ASSERT_FALSE(read.ok());
    // Compares the complete diagnostic, so a wrong argument, kind of argument or order fails even
    // where the text is right.
    EXPECT_EQ(read.failure(), UsageError(c.text.c_str(), c.arguments));
  }
}

}  // namespace
}  // namespace shell
