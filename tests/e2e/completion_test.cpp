// The bash completion made from the table of modes, run in bash as it runs
// at a Tab: the words typed in COMP_WORDS and COMP_CWORD, the candidates in
// COMPREPLY.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/binary_run.h"
#include "support/files.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// A folder of texts, programs, a picture and a folder.
struct Folder {
  Folder() {
    for (const char* name : {"notes.txt", "NOTES.TXT", "my notes.txt", "show.com", "Show.COM", "other.png"}) {
      EXPECT_TRUE(support::WriteFile(dir / name, "x"));
    }
    fs::create_directory(dir / "dir");
  }
  // The candidates for the last of the words, sorted.
  std::vector<std::string> Complete(const std::vector<std::string>& words) const {
    std::vector<std::string> args = {"-c",
                                     "source \"$COMPLETION\"\n"
                                     "COMP_WORDS=(\"$@\")\n"
                                     "COMP_CWORD=$(($# - 1))\n"
                                     "_dorvekap\n"
                                     "printf '%s\\n' \"${COMPREPLY[@]}\"\n",
                                     "bash"};
    args.insert(args.end(), words.begin(), words.end());
    const support::Ended run = support::RunBinary(
        {.args = args, .dir = dir.path(), .env = {{"COMPLETION", DORVEKAP_COMPLETION}}, .program = "bash", .argv0 = "bash"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    std::vector<std::string> candidates;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty()) candidates.push_back(line);
    }
    std::sort(candidates.begin(), candidates.end());
    return candidates;
  }
  support::TempDir dir;
};

std::string Spelled(const std::vector<std::string>& words) {
  std::string what;
  for (const std::string& w : words) what += "[" + w + "] ";
  return what;
}

TEST(Completion, OffersTheCommandsTheirOptionsAndTheFilesTheyRead) {
  using Words = std::vector<std::string>;
  const std::vector<std::string> programs = {"Show.COM", "dir", "show.com"};
  const std::vector<std::string> texts = {"NOTES.TXT", "dir", "my notes.txt", "notes.txt"};
  const struct {
    Words words;  // after "dorvekap", the last one being completed
    std::vector<std::string> candidates;
  } cases[] = {
      // The first word: the switches and words, or a program for the editor.
      {{""},
       {"--help", "--version", "-h", "/?", "/C", "/D", "/G", "/H", "/P", "/U", "/V", "/X", "Show.COM", "dir",
        "show.com"}},
      {{"-"}, {"--help", "--version", "-h"}},
      {{"--HE"}, {"--help"}},
      {{"/H"}, {"/H"}},
      // A switch's start completes to the switch alone, though folders of
      // / begin so too (/dev, /usr); a path that no switch begins is one.
      {{"/u"}, {"/U"}},
      {{"/d"}, {"/D"}},
      {{"/"}, {"/?", "/C", "/D", "/G", "/H", "/P", "/U", "/V", "/X"}},
      {{"/de"}, {"/dev"}},
      {{"sh"}, {"show.com"}},
      // The files a command reads, by their extension in any case, and
      // folders; by either of its switches in any case.
      {{"/U", ""}, texts},
      {{"u", "no"}, {"notes.txt"}},
      {{"/c", ""}, texts},
      {{"/X", ""}, programs},
      {{"/G", ""}, programs},
      {{"/D", "S"}, {"Show.COM"}},
      {{"/P", "show.com", ""}, programs},
      {{"/H", "--gallery", "all", "show.com", ""}, programs},
      {{"/V", ""}, {}},
      {{"'/?'", ""}, {}},
      {{"--help", ""}, {}},
      {{"show.com", ""}, {}},
      // Options, then their values: numbers, words, names, nothing for a
      // text.
      {{"/P", "--"}, {"--cell", "--page"}},
      {{"/P", "show.com", "--c"}, {"--cell"}},
      {{"/X", "--s"}, {"--sauce"}},
      {{"/U", "-"}, {"--charset"}},
      {{"/G", "--"}, {}},
      {{"/P", "--page", ""}, {"1", "2", "3", "4"}},
      {{"/P", "--pa", "3"}, {"3"}},
      {{"/P", "--page", "=", ""}, {"1", "2", "3", "4"}},
      {{"/H", "--cell", "="}, {"8", "9"}},
      {{"/X", "--cell=9"}, {"--cell=9"}},
      {{"/X", "--format", ""}, {"ans", "bin", "text", "xb"}},
      {{"/X", "show.com", "--fo", "B"}, {"bin"}},
      {{"/X", "--format="}, {"--format=ans", "--format=bin", "--format=text", "--format=xb"}},
      {{"/H", "--gallery", "a"}, {}},
      {{"/H", "--gallery", ""}, {"NOTES.TXT", "Show.COM", "dir", "my notes.txt", "notes.txt", "other.png", "show.com"}},
      {{"/D", "--dosbox", "d"}, {"dir"}},
      {{"/X", "--title", ""}, {}},
      {{"/X", "--sauce", ""}, programs},
      {{"/X", "--c", ""}, programs},  // --charset or --cell: no value known
      // After "--", files only.
      {{"/P", "--", "--"}, {}},
      {{"/U", "--", "no"}, {"notes.txt"}},
  };
  Folder folder;
  for (const auto& c : cases) {
    SCOPED_TRACE(Spelled(c.words));
    Words words = {"dorvekap"};
    words.insert(words.end(), c.words.begin(), c.words.end());
    EXPECT_EQ(folder.Complete(words), c.candidates);
  }
  // The charsets are iconv's, in any case.
  const std::vector<std::string> charsets = folder.Complete({"dorvekap", "/U", "--charset", "cp125"});
  EXPECT_NE(std::find(charsets.begin(), charsets.end(), "CP1254"), charsets.end());
  EXPECT_TRUE(std::all_of(charsets.begin(), charsets.end(), [](const std::string& c) { return c.starts_with("CP125"); }));
  const std::vector<std::string> joined = folder.Complete({"dorvekap", "/X", "--charset=iso-8859-"});
  EXPECT_NE(std::find(joined.begin(), joined.end(), "--charset=ISO-8859-9"), joined.end());
}

// Sourced as bash-completion sources it, the file registers the function
// for the command, with the names quoted as file names.
TEST(Completion, RegistersItselfForTheCommand) {
  const support::Ended run =
      support::RunBinary({.args = {"-c", "source \"$COMPLETION\" && complete -p dorvekap"},
                          .env = {{"COMPLETION", DORVEKAP_COMPLETION}},
                          .program = "bash",
                          .argv0 = "bash"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "complete -o filenames -F _dorvekap dorvekap\n");
}

}  // namespace
}  // namespace e2e
