// Start-up through RunProgram: which mode the command line selects, and the
// last screen each kind of outcome leaves.
#include "app/run_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "app/help.h"
#include "app/modes.h"
#include "host/host_text.h"
#include "pc/cp857.h"
#include "shell/arguments.h"
#include "shell/credit.h"
#include "support/files.h"
#include "support/scripted_host.h"
#include "support/scripted_pc.h"

namespace app {
namespace {

using shell::Outcome;

// The name of the mode a command tail selects, with the arguments as the
// shell passed them; "--?" when it is an option the program does not know.
std::string Selected(const std::string& tail, const std::vector<std::string>& arguments = {}) {
  const shell::Result<const Mode*> mode = SelectMode(shell::SplitCommandLine(tail, 3), arguments);
  if (!mode.ok()) return "--?";
  return std::string(mode.value()->switches[0].empty() ? mode.value()->words[0] : mode.value()->switches[0]);
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// The help with its line breaks and the blanks after them as one blank.
std::string Flowing(const std::string& help) {
  std::string flowing;
  for (std::size_t i = 0; i < help.size(); ++i) {
    if (help[i] != '\n') {
      flowing += help[i];
      continue;
    }
    flowing += ' ';
    while (i + 1 < help.size() && help[i + 1] == ' ') ++i;
  }
  return flowing;
}

TEST(Startup, TheWholeFirstArgumentSelectsTheMode) {
  const struct {
    const char* tail;
    const char* mode;  // its first switch, "" for the interactive mode
  } cases[] = {
      {" /?", "/?"},  {" ?", "/?"},  {"   /?   x", "/?"}, {" /C", "/C"},  {" C", "/C"},   {" c", "/C"},
      {"\t/c", "/C"}, {" /V", "/V"}, {" V", "/V"},       {" v", "/V"},   {" /v", "/V"},  {"", ""},
      {"   ", ""},    {" /?x", ""},  {" -/?", ""},        {" -C", ""},    {" /CX", ""},   {" /V/C", ""},
      {" y /V", ""},  {" y /?", ""}, {" /G", "/G"},       {" g", "/G"},   {" /GC", ""},   {" /U", "/U"},
      {" u", "/U"},   {" /x", "/X"}, {" X", "/X"},        {" /UX", ""},   {" -X", ""},    {" /P", "/P"},
      {" p", "/P"},   {" /PG", ""},      {" /H", "/H"},       {" h", "/H"},   {" /HP", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Selected(c.tail), c.mode) << "\"" << c.tail << "\"";
}

// Each switch of the table selects its mode in either case and whatever
// follows it; with anything before or after it, or as a second argument, it
// starts the interactive mode. Each word selects its mode as the shell
// passed it, and nothing else made of it does.
TEST(Startup, EachSwitchAndWordOfTheTableSelectsItsModeAlone) {
  for (const Mode& mode : Modes()) {
    const std::string name(mode.switches[0].empty() ? mode.words[0] : mode.switches[0]);
    for (const std::string_view word : mode.switches) {
      if (word.empty()) continue;
      const std::string w(word);
      SCOPED_TRACE(w);
      EXPECT_EQ(Selected(" " + w), name);
      EXPECT_EQ(Selected("\t" + Lower(w) + "   more words"), name);
      for (const std::string& other : {"-" + w, w + "X", w + "/V", "Y " + w}) EXPECT_EQ(Selected(" " + other), "");
    }
    for (const std::string_view word : mode.words) {
      if (word.empty()) continue;
      const std::string w(word);
      SCOPED_TRACE(w);
      EXPECT_EQ(Selected(" " + w, {w}), name);
      EXPECT_EQ(Selected(" " + w + "x", {w + "x"}), w.starts_with("--") ? "--?" : "");
    }
  }
  EXPECT_EQ(Selected(" --bogus", {"--bogus"}), "--?");
}

// A long word is also taken by a prefix that names it alone, as getopt_long
// takes options; "--" alone and an unknown prefix are none.
TEST(Startup, ALongWordIsTakenByItsPrefix) {
  const struct {
    const char* argument;
    const char* mode;
  } cases[] = {{"--he", "-h"}, {"--h", "-h"}, {"--vers", "--version"}, {"--v", "--version"},
               {"--", "--?"},  {"--x", "--?"}, {"--helpx", "--?"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Selected(std::string(" ") + c.argument, {c.argument}), c.mode) << c.argument;
  }
}

// --help lists every row with its options, each description's words in
// order, no line wider than 80 columns.
TEST(Startup, HelpListsEveryModeAndOptionOfTheTable) {
  const std::string help = HelpText();
  const std::string flowing = Flowing(help);
  const auto holds = [&](const std::string& words) { return flowing.find(words) != std::string::npos; };
  for (const Mode& mode : Modes()) {
    SCOPED_TRACE(mode.synopsis);
    EXPECT_NE(help.find("\n  dorvekap " + std::string(mode.synopsis) + " "), std::string::npos);
    EXPECT_TRUE(holds(mode.description));
    for (const shell::Option& option : mode.options) {
      EXPECT_NE(help.find(std::string("\n      ") + option.name), std::string::npos) << option.name;
      EXPECT_TRUE(holds(option.help)) << option.name;
    }
  }
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(host::DisplayWidth(line), 80u) << line;
}

// What the rows of the table say of their options holds together: each
// default is a value its option takes, and each rule names an option of
// its own command (and a word of that option), so that no mistyped name
// leaves a rule that never holds.
TEST(Startup, TheDefaultsAndRulesOfTheTableNameWhatThereIs) {
  for (const Mode& mode : Modes()) {
    const auto names = [&](const shell::Option::Condition& condition) {
      const auto named = std::find_if(mode.options.begin(), mode.options.end(),
                                      [&](const shell::Option& o) { return o.name == condition.name; });
      if (named == mode.options.end()) return false;
      return condition.word.empty() ? named->type == shell::Option::Type::kFlag
                                    : std::ranges::find(named->words, condition.word) != named->words.end();
    };
    for (const shell::Option& option : mode.options) {
      SCOPED_TRACE(option.name);
      EXPECT_TRUE(!option.tellsDefault || !option.byDefault.empty());
      if (!option.byDefault.empty()) {
        shell::Option alone = option;
        alone.needs = {};
        alone.refusals = {};
        const std::vector<std::string> given = {option.name, std::string(option.byDefault)};
        const shell::Result<shell::Arguments> read = shell::ReadArguments(given, {&alone, 1}, 0, 0);
        EXPECT_TRUE(read.ok()) << read.failure().text;
      }
      EXPECT_NE(option.needs.size(), 1u) << "a rule that needs one other says which alone";
      for (const shell::Option::Condition& condition : option.needs) EXPECT_TRUE(names(condition)) << condition.name;
      for (const shell::Option::Refusal& refusal : option.refusals) EXPECT_TRUE(names(refusal.by)) << refusal.by.name;
    }
  }
}

// A default that a row leaves to --help follows what the option does.
TEST(Startup, HelpTellsTheDefaultsThatTheRowsLeaveToIt) {
  const std::string flowing = Flowing(HelpText());
  int told = 0;
  for (const Mode& mode : Modes()) {
    for (const shell::Option& option : mode.options) {
      if (!option.tellsDefault) continue;
      ++told;
      const std::string said = std::string(option.help) + " (" + std::string(option.byDefault) + " unless told)";
      EXPECT_NE(flowing.find(said), std::string::npos) << said;
    }
  }
  EXPECT_GT(told, 0);
}

// Every kind of outcome but another program's run stands in one row of the
// exit statuses, which --help lists in their order, and ends the run with
// that row's status; another program's run ends with its own.
TEST(Startup, EachOutcomeEndsWithTheStatusOfItsRow) {
  const std::span<const ExitStatusMeaning> statuses = ExitStatuses();
  for (int k = 0; k < static_cast<int>(Outcome::Kind::kRan); ++k) {
    const auto kind = static_cast<Outcome::Kind>(k);
    SCOPED_TRACE(k);
    int rows = 0;
    for (const ExitStatusMeaning& status : statuses) rows += static_cast<int>(std::ranges::count(status.kinds, kind));
    EXPECT_EQ(rows, 1);
    const int status = ExitStatus(Outcome{.kind = kind});
    ASSERT_LT(status, static_cast<int>(statuses.size()));
    EXPECT_NE(std::ranges::find(statuses[status].kinds, kind), statuses[status].kinds.end());
  }
  EXPECT_EQ(ExitStatus(Outcome::Ran(7)), 7);
  const std::string help = HelpText();
  std::size_t at = help.find("Exit status:\n");
  for (std::size_t status = 0; status < statuses.size(); ++status) {
    at = help.find("  " + std::to_string(status) + "  " + std::string(statuses[status].meaning).substr(0, 20), at);
    EXPECT_NE(at, std::string::npos) << status;
  }
}

// How each form of failure shows: refusals after an empty line in the
// console's colours, file failures in light grey on black where the console
// stood, the /C write failure below the progress box; each with one beep.
TEST(Startup, FailuresShowTheirMessageLine) {
  const struct {
    const char* what;
    std::string tail;
    int row;  // where the message line is
    std::string line;
    support::Fault fault = support::Fault::kNone;
  } cases[] = {
      {"usage", " /C", 2, std::string("Komut:  DORVEKAP /C Metin_Dosyası[.ext] Com_Adı[.COM]"_cp)},
      {"bad name", " /C LONGNAME1.TXT", 2, std::string("Dosya adı (ASCII) hatalı!"_cp)},
      {"missing input, hexadecimal code", " /C NONE.TXT", 1, std::string("Dosya okunamıyor! (2)"_cp)},
      {"write failure, below the progress box", " /C NOTES.TXT FULL", 17,
       std::string("Dosya yazılamıyor! (8)"_cp), support::Fault::kDiskFull},
      {"/V away from the program", " /V", 2,
       std::string("/V komutu,DORVEKAP programının bulunduğu yerde verilmelidir!"_cp)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    support::TempDir dir;
    ASSERT_TRUE(support::WriteFile(dir / "NOTES.TXT", "bir\r\n"));
    support::ScriptedPc pc(dir.path());
    support::ScriptedHost host(pc);
    pc.disk.Inject(c.fault, 100);
    pc.commandTail = c.tail;
    std::istringstream words(c.tail);
    for (std::string word; words >> word;) host.arguments.push_back(word);
    const Outcome outcome = RunProgram(pc, host);
    EXPECT_EQ(outcome.kind, Outcome::Kind::kFailed);
    if (c.row > 1) {
      EXPECT_EQ(pc.ScreenRow(c.row - 1).substr(0, 4), "    ") << "a blank row before it";
    }
    EXPECT_EQ(pc.ScreenRow(c.row), c.line + std::string(80 - c.line.size(), ' '));
    EXPECT_EQ(pc.AttrAt(c.row, 1), 0x07);
    EXPECT_EQ(pc.sounds, std::vector<support::Sound>{support::Sound{}});
    EXPECT_FALSE(pc.ScreenRow(13).starts_with("Komutlar:"));
  }
}

TEST(Startup, ASuccessfulConversionEndsWithTheSummary) {
  support::TempDir dir;
  ASSERT_TRUE(support::WriteFile(dir / "notes.txt", "bir\r\n"));
  support::ScriptedPc pc(dir.path());
  support::ScriptedHost host(pc);
  pc.commandTail = " /C NOTES.TXT SHOW";
  EXPECT_EQ(RunProgram(pc, host), Outcome::Summary("SHOW.COM"));
  EXPECT_TRUE(pc.ScreenRow(13).starts_with("Komutlar:"));
  EXPECT_EQ(pc.video.cursor.row + 1, 24);
  EXPECT_EQ(support::ReadFile(dir / "SHOW.COM").size(), 8518u);
  EXPECT_TRUE(pc.sounds.empty());
}

// /U and /X take their paths from the arguments as the shell passed them:
// lower case and blanks kept. Both end with one line that names the file
// written, and no screen.
TEST(Startup, TextCommandsTakeThePathsAsTheShellPassedThem) {
  support::TempDir dir;
  std::filesystem::create_directory(dir / "my dir");
  ASSERT_TRUE(support::WriteFile(dir / "my dir" / "Bir not.txt", "bir ☺\n"));
  const struct {
    std::vector<std::string> arguments;
    std::string written;
  } cases[] = {
      {{"/u", "my dir/Bir not.txt"}, "my dir/Bir not.com"},
      {{"x", "my dir/Bir not.com", "geri dön"}, "geri dön.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments[0]);
    support::ScriptedPc pc(dir.path());
    support::ScriptedHost host(pc);
    host.arguments = c.arguments;
    for (const std::string& a : c.arguments) pc.commandTail += " " + host::LocaleToCp857(a);
    EXPECT_EQ(RunProgram(pc, host), Outcome::Wrote(c.written));
    EXPECT_EQ(host.text, "Wrote: '" + c.written + "'\n");
    EXPECT_EQ(pc.ScreenText(), support::ScriptedPc(dir.path()).ScreenText());
  }
  EXPECT_EQ(support::ReadFile(dir / "geri dön.txt"), "bir ☺\n" + std::string(91, '\n'));
}

}  // namespace
}  // namespace app
