/*
 * Checks how a command line is read against a table of options. Each test gives ReadArguments the
 * words, a table, and the fewest and most operands, and gets back either values, looked up by an
 * option's full name, or a failure, compared with the expected diagnostic. Words are judged from
 * left to right, so a bad option before --help is refused and one after it is not reached. The
 * number of operands and the rules between options are judged once the words have been read.
 */
#include "shell/arguments.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace shell {
namespace {

// The order matters: messages list the words as they stand here, the last one after "or".
constexpr std::string_view kShapes[] = {"round", "square", "flat"};
// The cases below rest on the prefixes these names share: "--c" fits both --charset and --cell and
// is ambiguous, while "--pa" and "--pl" each fit one name. A new option beginning with one of the
// shortened forms would break those cases. The two numbers at the end of a row are the least and
// greatest value, both allowed.
constexpr Option kOptions[] = {
    {"--page", Option::Type::kNumber, "N", "", 1, 4},
    {"--name", Option::Type::kText, "NAME", ""},
    {"--charset", Option::Type::kCharset, "NAME", ""},
    {"--cell", Option::Type::kNumber, "N", "", 8, 9},
    {"--plain", Option::Type::kFlag, "", ""},
    {"--output", Option::Type::kPath, "PATH", ""},
    {"--shape", Option::Type::kChoice, "SHAPE", "", 0, 0, kShapes},
};

// A value is what follows the first "=", so "--name=x=y" gives "x=y"; without "=", it is the next
// word, whatever that looks like. An option given twice keeps its last value. The first "--" ends
// the options and is dropped, and a second one is an operand.
TEST(ReadArguments, TakesOptionsAnywhereInBothFormsUntilDoubleDash) {
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> operands;
    // 0 can stand for none because the range of --page starts at 1.
    int page;  // the value that counts, 0 for none
    std::string name;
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
    // One or two operands are allowed here.
    const Result<Arguments> read = ReadArguments(c.args, kOptions, 1, 2);
    // ASSERT ends the whole test at the first case that fails, because value() below needs a read
    // that succeeded.
    ASSERT_TRUE(read.ok()) << read.failure().text;
    const Arguments& a = read.value();
    EXPECT_EQ(a.operands, c.operands);
    // The full name finds the value even where the case gave a shortened one, such as "--pag".
    EXPECT_EQ(a.Number("--page"), c.page);
    EXPECT_EQ(a.Text("--name"), c.name);
    EXPECT_EQ(a.Has("--plain"), c.plain);
    EXPECT_EQ(a.Text("--shape"), c.shape);
    // Index 2 lies past the most operands allowed, and asking for it gives an empty string rather
    // than an error.
    EXPECT_EQ(a.Operand(2), "");
  }
}

// Each refusal is a usage error naming what was wrong.
TEST(ReadArguments, RefusesWhatTheCommandDoesNotTake) {
  // An unknown option is named without its "=value", and an ambiguous one lists its candidates in
  // table order. Option names may be shortened but the words of a choice may not, so "squ" is
  // refused. An empty value is refused for the path option --output, though the text option --name
  // takes one.
  const struct {
    std::vector<std::string> args;
    // The message without the pointer to --help that the loop adds to each.
    std::string text;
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
      {{"a", "--help=x"}, "option %s takes no value", {Argument::Text("--help")}},
      // An error before an answer comes first, as getopt reads them in turn.
      {{"a", "--bogus", "--help"}, "unknown option %s", {Argument::Quoted("--bogus")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Result<Arguments> read = ReadArguments(c.args, kOptions, 1, 2);
    ASSERT_FALSE(read.ok());
    // A named string keeps the pointer from c_str() valid until the comparison below is done.
    const std::string text = c.text + "; see: dorvekap --help";
    EXPECT_EQ(read.failure(), UsageError(text.c_str(), c.arguments));
  }
}

// --help, -h and --version stand anywhere among the options, or shortened,
// as the core utilities take them: the answer, whatever else is missing or
// wrong after it. As an option's value, or after "--", they are none.
TEST(ReadArguments, TakesTheAnswersAnywhereAmongTheOptions) {
  using Answer = Arguments::Answer;
  // The table kOptions has no --help, -h or --version: the reader knows them itself, and shortens
  // the long ones like the table's own names.
  const struct {
    std::vector<std::string> args;
    Answer answer;
  } cases[] = {
      {{"--help"}, Answer::kHelp},
      {{"a", "-h"}, Answer::kHelp},
      {{"a", "--he", "--bogus"}, Answer::kHelp},
      {{"a", "b", "c", "--help"}, Answer::kHelp},
      {{"--version", "a"}, Answer::kVersion},
      {{"a", "--vers"}, Answer::kVersion},
      {{"a", "--name", "--help"}, Answer::kNone},
      {{"a", "--", "--help"}, Answer::kNone},
  };
  for (const auto& c : cases) {
    std::string what;
    for (const std::string& a : c.args) what += a + " ";
    SCOPED_TRACE(what);
    const Result<Arguments> read = ReadArguments(c.args, kOptions, 1, 2);
    // An answer counts as a successful read even when operands are missing or too many, as with
    // "--help" alone. A caller therefore has to look at the answer before it uses the operands.
    ASSERT_TRUE(read.ok()) << read.failure().text;
    EXPECT_EQ(read.value().answer, c.answer);
  }
}

// An option not given has its default, as if given so; one given has what
// was given last. Without a default, "" and 0.
TEST(ReadArguments, AnOptionNotGivenHasItsDefault) {
  // A default is written as text, also for a number: "9" is read back as 9. Designated
  // initialisers must keep the order in which Option declares its fields.
  constexpr Option kDefaults[] = {
      {.name = "--cell", .type = Option::Type::kNumber, .value = "N", .help = "", .min = 8, .max = 9,
       .byDefault = "9"},
      {.name = "--shape", .type = Option::Type::kChoice, .value = "SHAPE", .help = "", .words = kShapes,
       .byDefault = "round"},
      {.name = "--page", .type = Option::Type::kNumber, .value = "N", .help = "", .min = 1, .max = 4},
      {.name = "--name", .type = Option::Type::kText, .value = "NAME", .help = ""},
  };
  const struct {
    std::vector<std::string> args;
    int cell;
    std::string shape;
    int page;
    std::string name;
  } cases[] = {
      {{"a"}, 9, "round", 0, ""},
      {{"a", "--cell", "8", "--shape=flat", "--page", "2", "--name", "x"}, 8, "flat", 2, "x"},
      {{"--cell", "8", "a", "--cell", "9"}, 9, "round", 0, ""},
  };
  for (const auto& c : cases) {
    // The cases have 1, 8 and 5 words, so the count is enough to tell which one failed.
    SCOPED_TRACE(c.args.size());
    const Result<Arguments> read = ReadArguments(c.args, kDefaults, 1, 1);
    ASSERT_TRUE(read.ok()) << read.failure().text;
    EXPECT_EQ(read.value().Number("--cell"), c.cell);
    EXPECT_EQ(read.value().Text("--shape"), c.shape);
    EXPECT_EQ(read.value().Number("--page"), c.page);
    EXPECT_EQ(read.value().Text("--name"), c.name);
  }
}

// The rules between options, once every argument is read: one that needs
// others is refused without any of them (a choice only with the word named,
// as given last), one that another refuses is refused with it; and an
// option may let the command take any number of operands.
TEST(ReadArguments, KeepsTheRulesBetweenOptions) {
  // These arrays are static because the constexpr table below refers to them, and a constant
  // expression may only point at objects with static storage.
  static constexpr std::string_view kForms[] = {"plain", "boxed", "round"};
  // One of these conditions is enough. The first asks just that --frame is given; the others ask
  // that the last --form has the word named.
  static constexpr Option::Condition kFramed[] = {{"--frame"}, {"--form", "boxed"}, {"--form", "round"}};
  constexpr const char* kInkless = "a box has no ink; see: dorvekap --help";
  // A refusal brings its own complete message, so the tail about --help is part of the text.
  static constexpr Option::Refusal kBoxedHasNoInk[] = {{{"--form", "boxed"}, kInkless}};
  // The rule stands on the option it restricts: --ink names what refuses it, --width what it
  // needs. The limit on --all replaces the 2 operands passed to ReadArguments.
  constexpr Option kRuled[] = {
      {.name = "--ink", .type = Option::Type::kText, .value = "INK", .help = "", .refusals = kBoxedHasNoInk},
      {.name = "--frame", .type = Option::Type::kFlag, .value = "", .help = ""},
      {.name = "--form", .type = Option::Type::kChoice, .value = "FORM", .help = "", .words = kForms},
      {.name = "--width", .type = Option::Type::kNumber, .value = "N", .help = "", .min = 1, .max = 9,
       .needs = kFramed},
      {.name = "--all", .type = Option::Type::kFlag, .value = "", .help = "", .most = SIZE_MAX},
  };
  // The conditions appear in the order of kFramed, with the last after "or" and a choice's word
  // after its option.
  const Diagnostic unframed = UsageError("%s goes with %s or %s; see: dorvekap --help",
                                         {Argument::Text("--width"), Argument::Text("--frame, --form boxed"),
                                          Argument::Text("--form round")});
  // In the third case boxed would satisfy --width, but the later plain replaces it, so the line is
  // refused. --ink is refused although --form boxed comes after it, which shows that the rules
  // wait for the last word.
  const struct {
    std::vector<std::string> args;
    // Empty where the line must be accepted.
    std::optional<Diagnostic> refused;
  } cases[] = {
      {{"a", "--width", "2"}, unframed},
      {{"a", "--width", "2", "--form", "plain"}, unframed},
      {{"a", "--form", "boxed", "--width", "2", "--form", "plain"}, unframed},
      {{"a", "--width", "2", "--frame"}, std::nullopt},
      {{"--form=round", "a", "--width", "2"}, std::nullopt},
      {{"a", "--ink", "red", "--fo", "boxed"}, UsageError(kInkless)},
      {{"a", "--ink", "red", "--form", "plain"}, std::nullopt},
      {{"a", "b", "c"}, ExtraOperand("c")},
      {{"a", "b", "c", "d", "--all"}, std::nullopt},
      // An operand past the most is refused only once all is read.
      {{"a", "b", "c", "--bogus"},
       UsageError("unknown option %s; see: dorvekap --help", {Argument::Quoted("--bogus")})},
  };
  for (const auto& c : cases) {
    std::string what;
    for (const std::string& a : c.args) what += a + " ";
    SCOPED_TRACE(what);
    const Result<Arguments> read = ReadArguments(c.args, kRuled, 1, 2);
    if (c.refused) {
      // failure() may be asked for only after a refused read, so the test stops here otherwise.
      ASSERT_FALSE(read.ok());
      EXPECT_EQ(read.failure(), *c.refused);
    } else {
      EXPECT_TRUE(read.ok()) << read.failure().text;
    }
  }
}

}  // namespace
}  // namespace shell
