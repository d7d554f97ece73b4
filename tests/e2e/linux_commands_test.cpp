// The Linux commands (/U, /X, /G, /P, /H and a program named alone) as a
// script runs the real binary: one line for a success and one for a failure,
// which names the file as it was given and says why, in the user's language;
// options with getopt_long's conventions; names that never reach the
// terminal raw; failed output counted.
#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/binary_run.h"
#include "support/files.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// A folder with texts, a program (SHOW.COM), a file that is none and a
// folder.
struct Folder {
  Folder() {
    EXPECT_TRUE(support::WriteFile(dir / "NOTES.TXT", "bir\r\n"));
    EXPECT_TRUE(support::WriteFile(dir / "notes.txt", "bir\n"));
    EXPECT_TRUE(support::WriteFile(dir / "my-long-notes-file.txt", "bir\n"));
    EXPECT_TRUE(support::WriteFile(dir / "-n.txt", "bir\n"));
    EXPECT_TRUE(support::WriteFile(dir / "plain.txt", "no program"));
    EXPECT_TRUE(support::WriteFile(dir / "notes.com", "no program"));
    fs::create_directory(dir / "folder");
    EXPECT_EQ(Run({"/C", "NOTES.TXT", "SHOW"}).status, 0);
  }
  support::Ended Run(std::vector<std::string> args,
                     std::vector<std::pair<std::string, const char*>> env = {}) const {
    return support::RunBinary({.args = std::move(args), .dir = dir.path(), .env = std::move(env)});
  }
  support::TempDir dir;
};

std::string Spelled(const std::vector<std::string>& args) {
  std::string what;
  for (const std::string& a : args) what += a + " ";
  return what;
}

TEST(LinuxCommands, ScriptsGetOneLineAndTheStatus) {
  const std::string help = "; see: dorvekap --help";
  const std::string needsRecord = "goes with --sauce, --format bin or --format ans";
  const std::string noRecordInUtf8 = "dorvekap: --format ans in UTF-8, for a terminal, has no SAUCE record for ";
  const struct {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
    std::vector<std::string> written;  // the files the run adds
  } cases[] = {
      {{"/U", "my-long-notes-file.txt", "NEW"}, 0, "Wrote: NEW.COM\n", "", {"NEW.COM"}},
      {{"/U", "my-long-notes-file.txt", "my-long-notes-file.com"}, 0, "Wrote: my-long-notes-file.com\n", "",
       {"my-long-notes-file.com"}},
      {{"/U", "my-long-notes-file.txt"}, 1, "",
       "dorvekap: the name 'my-long-notes-file.com' does not keep DOS's rule of at most 8 characters before the "
       "dot; give the program a name: dorvekap /U TEXT PROGRAM\n",
       {}},
      {{"/X", "SHOW.COM", "a text of any length"}, 0, "Wrote: 'a text of any length.txt'\n", "",
       {"a text of any length.txt"}},
      {{"/P", "SHOW.COM", "a picture", "--page", "1"}, 0, "Wrote: 'a picture.png'\n", "", {"a picture.png"}},
      {{"/U", "--", "-n.txt"}, 0, "Wrote: -n.com\n", "", {"-n.com"}},
      // An added extension follows the name's case.
      {{"/U", "NOTES.TXT"}, 0, "Wrote: NOTES.COM\n", "", {"NOTES.COM"}},
      {{"/U", "plain.txt"}, 0, "Wrote: plain.com\n", "", {"plain.com"}},
      {{"/X", "SHOW.COM", "Back"}, 0, "Wrote: Back.txt\n", "", {"Back.txt"}},
      {{"/P", "SHOW.COM"}, 0, "Wrote: SHOW.PNG\n", "", {"SHOW.PNG"}},
      {{"/H", "SHOW.COM", "page"}, 0, "Wrote: page.html\n", "", {"page.html"}},
      {{"/H", "SHOW.COM"}, 0, "Wrote: SHOW.HTML\n", "", {"SHOW.HTML"}},
      // Usage errors: one line that points to --help.
      {{"/U"}, 2, "", "dorvekap: missing file operand" + help + "\n", {}},
      {{"/U", "-"}, 2, "",
       "dorvekap: a text from standard input needs a name for the program: dorvekap /U - PROGRAM" + help + "\n",
       {}},
      {{"/G"}, 2, "", "dorvekap: missing file operand" + help + "\n", {}},
      {{"/U", "notes.txt", "A", "B"}, 2, "", "dorvekap: extra operand 'B'" + help + "\n", {}},
      {{"/U", "-n.txt"}, 2, "", "dorvekap: unknown option '-n.txt'" + help + "\n", {}},
      {{"/U", "notes.txt", "--charsets", "CP437"}, 2, "", "dorvekap: unknown option '--charsets'" + help + "\n", {}},
      {{"/U", "notes.txt", ""}, 2, "", "dorvekap: a file name cannot be empty" + help + "\n", {}},
      {{"/X", "SHOW.COM", ""}, 2, "", "dorvekap: a file name cannot be empty" + help + "\n", {}},
      {{"/X", "--bogus", "SHOW.COM"}, 2, "", "dorvekap: unknown option '--bogus'" + help + "\n", {}},
      {{"/X", "SHOW.COM", "--sauce=yes"}, 2, "", "dorvekap: option --sauce takes no value" + help + "\n", {}},
      {{"/X", "SHOW.COM", "--format", "pdf"}, 2, "",
       "dorvekap: invalid value 'pdf' for --format (text, bin, ans or xb)" + help + "\n", {}},
      {{"/X", "SHOW.COM", "--title", "Gösteri"}, 2, "", "dorvekap: --title " + needsRecord + help + "\n", {}},
      {{"/X", "SHOW.COM", "--cell=8"}, 2, "", "dorvekap: --cell " + needsRecord + help + "\n", {}},
      {{"/X", "SHOW.COM", "--format=xb", "--cell=8"}, 2, "", "dorvekap: --cell " + needsRecord + help + "\n", {}},
      {{"/X", "SHOW.COM", "--format=ans", "--charset=UTF-8", "--group=G"}, 2, "",
       noRecordInUtf8 + "--group" + help + "\n", {}},
      {{"/X", "SHOW.COM", "--format=xb", "--sauce"}, 2, "",
       "dorvekap: --format xb has no SAUCE record: it holds its font itself" + help + "\n", {}},
      {{"/X", "SHOW.COM", "--format=ans", "--charset=utf8", "--sauce"}, 2, "", noRecordInUtf8 + "--sauce" + help + "\n",
       {}},
      {{"/X", "SHOW.COM", "--format=xb", "--charset=CP857"}, 2, "",
       "dorvekap: --format xb writes code page 857, with no --charset" + help + "\n", {}},
      {{"/X", "SHOW.COM", "--format=ans", "--charset=CP437"}, 2, "",
       "dorvekap: --format ans writes code page 857, or UTF-8 for a terminal, not 'CP437'" + help + "\n", {}},
      {{"/X", "SHOW.COM", "--format=ans", "--charset=IBM857", "--cell=8", "--sauce"}, 0, "Wrote: SHOW.ANS\n", "",
       {"SHOW.ANS"}},
      {{"/X", "SHOW.COM", "--format=xb"}, 0, "Wrote: SHOW.XB\n", "", {"SHOW.XB"}},
      {{"/X", "SHOW.COM", "art", "--format=ans", "--charset=UTF-8"}, 0, "Wrote: art.ans\n", "", {"art.ans"}},
      {{"/X", "SHOW.COM", "--c", "8"}, 2, "", "dorvekap: option '--c' is ambiguous: --charset, --cell" + help + "\n",
       {}},
      {{"/X", "SHOW.COM", "--format=bin", "--charset", "CP437"}, 2, "",
       "dorvekap: --format bin writes code page 857, with no --charset" + help + "\n", {}},
      {{"/X", "SHOW.COM", "--sauce", "--charset", "ISO-8859-9"}, 2, "",
       "dorvekap: --sauce takes a DOS code page that SAUCE names a font for (CP857, CP437, CP850, ...), not "
       "'ISO-8859-9'" + help + "\n",
       {}},
      {{"/X", "SHOW.COM", "--sauce", "--author", "日本"}, 1, "",
       "dorvekap: the SAUCE record's Author holds U+65E5 (日), which the charset 'CP857' lacks\n", {}},
      {{"/D"}, 2, "", "dorvekap: missing file operand" + help + "\n", {}},
      {{"/D", "notes.com"}, 1, "", "dorvekap: 'notes.com' is no program made by dorvekap\n", {}},
      {{"/D", "SHOW.COM", "--dosbox="}, 2, "", "dorvekap: a file name cannot be empty" + help + "\n", {}},
      {{"/G", "SHOW.COM", "again.com"}, 2, "", "dorvekap: extra operand 'again.com'" + help + "\n", {}},
      {{"/P", "SHOW.COM", "--page"}, 2, "", "dorvekap: option --page needs a value" + help + "\n", {}},
      {{"/P", "SHOW.COM", "--page", "0"}, 2, "", "dorvekap: invalid value '0' for --page (1 to 4)" + help + "\n", {}},
      {{"/P", "SHOW.COM", "--page=12"}, 2, "", "dorvekap: invalid value '12' for --page (1 to 4)" + help + "\n", {}},
      {{"/P", "SHOW.COM", "--pages", "2"}, 2, "", "dorvekap: unknown option '--pages'" + help + "\n", {}},
      {{"/P", "SHOW.COM", "a", "b"}, 2, "", "dorvekap: extra operand 'b'" + help + "\n", {}},
      {{"/H", "SHOW.COM", "--page", "2"}, 2, "", "dorvekap: unknown option '--page'" + help + "\n", {}},
      {{"/H", "--cell"}, 2, "", "dorvekap: option --cell needs a value" + help + "\n", {}},
      {{"/H", "SHOW.COM", "page", "more"}, 2, "", "dorvekap: extra operand 'more'" + help + "\n", {}},
      {{"/H", "SHOW.COM", "--gallery"}, 2, "", "dorvekap: option --gallery needs a value" + help + "\n", {}},
      {{"/H", "SHOW.COM", "--gallery="}, 2, "", "dorvekap: a file name cannot be empty" + help + "\n", {}},
      {{"/H", "--gallery", "all"}, 2, "", "dorvekap: missing file operand" + help + "\n", {}},
      {{"/H", "--gallery", "all", "SHOW.COM", "notes.com"}, 1, "",
       "dorvekap: 'notes.com' is no program made by dorvekap\n", {}},
      {{"/H", "--gallery", "all", "SHOW.COM", "show.com"}, 1, "",
       "dorvekap: cannot read 'show.com': No such file or directory (2)\n", {}},
      {{"--bogus"}, 2, "", "dorvekap: unknown option '--bogus'" + help + "\n", {}},
      {{"--"}, 2, "", "dorvekap: unknown option '--'" + help + "\n", {}},
      // Files that cannot be read or are no program: the name and why.
      {{"/X", "notes.com"}, 1, "", "dorvekap: 'notes.com' is no program made by dorvekap\n", {}},
      {{"/g", "show.com"}, 1, "", "dorvekap: cannot read 'show.com': No such file or directory (2)\n", {}},
      {{"/U", "folder", "OUT"}, 1, "", "dorvekap: cannot read 'folder': Is a directory (5)\n", {}},
      // A program named alone: none there, a name whose case differs from
      // the file's, a file that is none.
      {{"NOPE.COM"}, 1, "", "dorvekap: cannot read 'NOPE.COM': No such file or directory (2)\n", {}},
      {{"show.com"}, 1, "", "dorvekap: cannot read 'show.com': No such file or directory (2)\n", {}},
      {{"notes.com"}, 1, "", "dorvekap: 'notes.com' is no program made by dorvekap\n", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Spelled(c.args));
    Folder folder;
    const std::map<std::string, std::string> before = support::FilesIn(folder.dir.path());
    const support::Ended run = folder.Run(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
    std::map<std::string, std::string> after = support::FilesIn(folder.dir.path());
    for (const std::string& name : c.written) EXPECT_EQ(after.erase(name), 1u) << name;
    EXPECT_EQ(after, before);
  }
}

// Each message in English, where no language is asked for, and in Turkish
// with LANGUAGE=tr: the same name, the system's reason in that language, the
// same code and status.
TEST(LinuxCommands, MessagesSpeakTheUsersLanguage) {
  const struct {
    std::vector<std::string> args;
    int status;
    std::string english;
    std::string turkish;
  } cases[] = {
      {{"/U", "missing.txt"}, 1, "dorvekap: cannot read 'missing.txt': No such file or directory (2)",
       "dorvekap: 'missing.txt' okunamıyor: Böyle bir dosya ya da dizin yok (2)"},
      {{"/X", "gone.COM"}, 1, "dorvekap: cannot read 'gone.COM': No such file or directory (2)",
       "dorvekap: 'gone.COM' okunamıyor: Böyle bir dosya ya da dizin yok (2)"},
      {{"/P", "plain.txt"}, 1, "dorvekap: 'plain.txt' is no program made by dorvekap",
       "dorvekap: 'plain.txt' dorvekap ile yapılmış bir program değil"},
      {{"/H", "folder"}, 1, "dorvekap: cannot read 'folder': Is a directory (5)",
       "dorvekap: 'folder' okunamıyor: Bir dizin (5)"},
      {{"/U", "notes.txt", "nowhere/OUT.COM"}, 1,
       "dorvekap: cannot create 'nowhere/OUT.COM': No such file or directory (2)",
       "dorvekap: 'nowhere/OUT.COM' yaratılamıyor: Böyle bir dosya ya da dizin yok (2)"},
      {{"/U"}, 2, "dorvekap: missing file operand; see: dorvekap --help",
       "dorvekap: dosya adı eksik; yardım için: dorvekap --help"},
      {{"/P", "SHOW.COM", "--page", "9"}, 2, "dorvekap: invalid value '9' for --page (1 to 4); see: dorvekap --help",
       "dorvekap: --page için geçersiz değer '9' (1-4); yardım için: dorvekap --help"},
      {{}, 2, "dorvekap: a terminal is needed: standard input and output are not both one",
       "dorvekap: bir terminal gerekiyor: giriş ve çıkış terminale bağlı değil"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Spelled(c.args));
    Folder folder;
    const support::Ended english = folder.Run(c.args);
    EXPECT_EQ(english.status, c.status);
    EXPECT_EQ(english.err, c.english + "\n");
    const support::Ended turkish = folder.Run(c.args, {{"LANGUAGE", "tr"}});
    EXPECT_EQ(turkish.status, c.status);
    EXPECT_EQ(turkish.err, c.turkish + "\n");
    EXPECT_EQ(english.out, "");
    EXPECT_EQ(turkish.out, "");
  }
  // A success, and a warning.
  Folder folder;
  std::string lines;
  for (int i = 1; i <= 93; ++i) lines += "satır\n";
  ASSERT_TRUE(support::WriteFile(folder.dir / "long.txt", lines));
  const support::Ended turkish = folder.Run({"/U", "long.txt"}, {{"LANGUAGE", "tr"}});
  EXPECT_EQ(turkish.status, 0);
  EXPECT_EQ(turkish.out, "Yazıldı: long.com\n");
  EXPECT_EQ(turkish.err, "dorvekap: uyarı: 93. satır sayfalara sığmadı\n");
}

// A name is quoted as the core utilities quote it, so that every message is
// one line and no byte of a name, or of a program's text, reaches the
// terminal raw: a newline, an escape, a byte that is no UTF-8.
TEST(LinuxCommands, NamesNeverReachTheTerminalRaw) {
  const struct {
    std::string name;
    std::string quoted;
  } cases[] = {
      {"two\nlines.txt", "'two'$'\\n''lines.txt'"},
      {"\x1b[31mred.txt", "''$'\\033''[31mred.txt'"},
      {"bad\xff.txt", "'bad'$'\\377''.txt'"},
      {"it's.txt", "\"it's.txt\""},
      {"çağ ışık.txt", "'çağ ışık.txt'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.quoted);
    Folder folder;
    const support::Ended missing = folder.Run({"/X", c.name});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "dorvekap: cannot read " + c.quoted + ": No such file or directory (2)\n");
    // Written, the name stands alone on its line, quoted as it must be.
    ASSERT_TRUE(support::WriteFile(folder.dir / c.name, "bir\n"));
    const support::Ended wrote = folder.Run({"/U", c.name, "OUT"});
    EXPECT_EQ(wrote.status, 0);
    EXPECT_EQ(wrote.out, "Wrote: OUT.COM\n");
    const support::Ended back = folder.Run({"/X", "OUT.COM", c.name});
    EXPECT_EQ(back.status, 0);
    EXPECT_EQ(back.out, "Wrote: " + c.quoted + "\n");
    for (const std::string* stream : {&missing.err, &wrote.out, &back.out}) {
      EXPECT_EQ(stream->find('\x1b'), std::string::npos);
      EXPECT_EQ(stream->find('\n'), stream->size() - 1) << "one line";
    }
  }
  // /X names a character its charset lacks by its code and its glyph, never
  // by the control byte that shows it.
  Folder folder;
  ASSERT_TRUE(support::WriteFile(folder.dir / "SMILE.TXT", "a\x01\r\n"));
  ASSERT_EQ(folder.Run({"/C", "SMILE.TXT"}).status, 0);
  const support::Ended refused = folder.Run({"/X", "SMILE.COM", "--charset", "CP1254"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "dorvekap: page 1, line 1, column 2: U+263A (☺) is not in the charset 'CP1254'\n");
}

// Options anywhere among the operands, as "--name value" or "--name=value",
// the last one given counting, a prefix that names one option alone;
// "--" ends them.
TEST(LinuxCommands, OptionsStandAnywhereAndDoubleDashEndsThem) {
  const struct {
    std::vector<std::string> args;
    std::string written;
  } cases[] = {
      {{"/P", "--page=3", "SHOW.COM"}, "SHOW.PNG"},
      {{"/P", "SHOW.COM", "--page", "1", "--page", "2", "bir"}, "bir.png"},
      {{"/P", "SHOW.COM", "--pag", "2"}, "SHOW.PNG"},
      {{"/P", "SHOW.COM", "--ce=9", "--p", "4"}, "SHOW.PNG"},
      {{"/H", "--cell", "9", "SHOW.COM", "page"}, "page.html"},
      {{"/H", "--gallery", "all", "SHOW.COM", "SHOW.COM", "SHOW.COM"}, "all.html"},
      {{"/H", "SHOW.COM", "--gallery=all.htm", "--cell", "9", "--", "SHOW.COM"}, "all.htm"},
      {{"/H", "--gal", "x", "SHOW.COM"}, "x.html"},
      {{"/U", "--char", "UTF-8", "notes.txt"}, "notes.com"},
      {{"/X", "SHOW.COM", "--", "--page"}, "--page.txt"},
      {{"/X", "--sauce", "SHOW.COM", "art", "--title=Gösteri", "--cell", "8"}, "art.txt"},
      {{"/X", "SHOW.COM", "--format", "bin"}, "SHOW.BIN"},
      {{"/X", "SHOW.COM", "--format=bin", "--author", "Ayşe", "ekran.bin"}, "ekran.bin"},
      {{"/X", "SHOW.COM", "--format=bin", "--format=text"}, "SHOW.TXT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Spelled(c.args));
    Folder folder;
    const support::Ended run = folder.Run(c.args);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "Wrote: " + c.written + "\n");
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(fs::is_regular_file(folder.dir / c.written));
  }
}

// "-" as an output is standard output: the bytes the command writes to a
// file, alone, and nothing written to the folder. "-" as /U's text is
// standard input, a pipe or a file, read as /U reads the file.
TEST(LinuxCommands, DashIsStandardOutputAndStandardInput) {
  const std::vector<std::pair<std::string, const char*>> dated = {{"SOURCE_DATE_EPOCH", "1798675200"}};
  const struct {
    std::vector<std::string> args;  // with "-" where the output's name goes
    std::string file;               // what the same command writes without it
  } cases[] = {
      {{"/X", "SHOW.COM", "-"}, "SHOW.TXT"},
      {{"/X", "SHOW.COM", "-", "--charset", "CP1254"}, "SHOW.TXT"},
      {{"/X", "--sauce", "SHOW.COM", "-", "--author", "Ayşe"}, "SHOW.TXT"},
      {{"/X", "SHOW.COM", "-", "--format", "bin", "--cell", "8"}, "SHOW.BIN"},
      {{"/P", "SHOW.COM", "-"}, "SHOW.PNG"},
      {{"/P", "SHOW.COM", "-", "--page", "4", "--cell", "9"}, "SHOW.PNG"},
      {{"/H", "SHOW.COM", "-"}, "SHOW.HTML"},
      {{"/H", "--gallery", "-", "SHOW.COM", "SHOW.COM"}, "ALL.HTML"},
      {{"/U", "notes.txt", "-"}, "notes.com"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Spelled(c.args));
    Folder folder;
    const std::map<std::string, std::string> before = support::FilesIn(folder.dir.path());
    const support::Ended piped = folder.Run(c.args, dated);
    EXPECT_EQ(support::FilesIn(folder.dir.path()), before);
    std::vector<std::string> toFile = c.args;
    const auto dash = std::find(toFile.begin(), toFile.end(), "-");
    if (toFile.front() == "/H" && toFile[1] == "--gallery") {
      *dash = "ALL";
    } else {
      toFile.erase(dash);
    }
    const support::Ended written = folder.Run(toFile, dated);
    ASSERT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(written.out, "Wrote: " + c.file + "\n");
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.err, "");
    EXPECT_EQ(piped.out, support::ReadFile(folder.dir / c.file));
    EXPECT_FALSE(piped.out.empty());
  }

  // A text on standard input: through a pipe, or a file that can be sought,
  // whose record at the end is left out as /U of the file leaves it out.
  Folder folder;
  std::string record = "SAUCE00" + std::string(121, ' ');
  record[94] = 1;  // character data
  const std::string text = "Çağ ╔═╗\n" + std::string(10000, '\n') + "son\n\x1A" + record;
  ASSERT_TRUE(support::WriteFile(folder.dir / "art.txt", text));
  const support::Ended fromFile = folder.Run({"/U", "art.txt", "A"});
  ASSERT_EQ(fromFile.status, 0);
  const support::Ended piped =
      support::RunBinary({.args = {"/U", "-", "B"}, .dir = folder.dir.path(), .input = text});
  EXPECT_EQ(piped.status, 0);
  EXPECT_EQ(piped.out, "Wrote: B.COM\n");
  EXPECT_EQ(piped.err, fromFile.err);
  EXPECT_EQ(support::ReadFile(folder.dir / "B.COM"), support::ReadFile(folder.dir / "A.COM"));
  const support::Ended redirected = support::RunBinary(
      {.args = {"/U", "-", "c", "--charset", "UTF-8"}, .dir = folder.dir.path(), .inputFile = folder.dir / "art.txt"});
  EXPECT_EQ(redirected.status, 0);
  EXPECT_EQ(redirected.out, "Wrote: c.com\n");
  EXPECT_EQ(support::ReadFile(folder.dir / "c.com"), support::ReadFile(folder.dir / "A.COM"));
  // /U - - is a pipe from end to end.
  const support::Ended through =
      support::RunBinary({.args = {"/U", "-", "-"}, .dir = folder.dir.path(), .input = text});
  EXPECT_EQ(through.status, 0);
  EXPECT_EQ(through.out, support::ReadFile(folder.dir / "A.COM"));

  // On a terminal, standard input is what is typed up to Ctrl+D.
  support::BinaryRun typed({.args = {"/U", "-", "TYPED"}, .dir = folder.dir.path(), .pty = support::PtySize{}});
  typed.Type("Çağ ╔═╗\n");
  typed.Type("\x04");
  ASSERT_TRUE(typed.WaitForExit(0));
  EXPECT_EQ(support::ReadFile(folder.dir / "TYPED.COM"), support::ReadFile(folder.dir / "B.COM"));
}

// The man page's examples work as written, one after the other in a
// folder with the texts they name; in place of DOSBox, the browser and
// ansilove, a check that the file they would open is there.
TEST(LinuxCommands, TheManPagesExamplesWorkAsWritten) {
  std::string page = support::ReadFile(DORVEKAP_MAN_PAGE);
  const std::size_t from = page.find(".SH EXAMPLES\n.EX\n");
  ASSERT_NE(from, std::string::npos);
  const std::size_t start = from + std::string_view(".SH EXAMPLES\n.EX\n").size();
  std::string examples = page.substr(start, page.find(".EE\n", start) - start);
  for (const auto& [escaped, plain] : {std::pair<std::string, std::string>{"\\-", "-"}, {"\\(aq", "'"}}) {
    for (std::size_t at; (at = examples.find(escaped)) != std::string::npos;) examples.replace(at, escaped.size(), plain);
  }
  ASSERT_NE(examples.find("dorvekap /U notes.txt show\n"), std::string::npos) << examples;
  support::TempDir dir;
  ASSERT_TRUE(support::WriteFile(dir / "notes.txt", "Çağ ışık\nGüneş\n"));
  ASSERT_TRUE(support::WriteFile(dir / "notlar.txt", "\xC7" "a\xF0 \xFD\xFE\xFDk\n"));  // CP1254
  const std::string script =
      "set -e\n"
      "dorvekap() { if [ \"$1\" = /D ]; then test -f \"$2\"; else \"$DORVEKAP\" \"$@\"; fi; }\n"
      "xdg-open() { test -f \"$1\"; }\n"
      "ansilove() { test -f \"${@: -1}\"; }\n" +
      examples;
  const support::Ended run = support::RunBinary({.args = {"-c", script},
                                                 .dir = dir.path(),
                                                 .env = {{"DORVEKAP", support::BuiltBinary().c_str()}},
                                                 .program = "bash",
                                                 .argv0 = "bash"});
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.err, "");
  for (const char* made : {"show.com", "show.txt", "show.bin", "show.ans", "show.xb", "again.com", "show.png",
                           "show.html", "notlar.com", "summary.txt"}) {
    EXPECT_TRUE(fs::is_regular_file(dir / made)) << made << " in:\n" << run.out;
  }
}

// /C of a UTF-8 text with characters outside ASCII writes the program of
// its bytes and the summary as ever, and a warning on standard error after
// it: on a terminal below the summary.
TEST(LinuxCommands, ACTextInUtf8GetsAWord) {
  const std::string warning =
      "dorvekap: warning: 'IN.TXT' looks like UTF-8 text: /C wrote its bytes as code page 857; /U reads such "
      "texts\n";
  std::string lines92;
  for (int i = 0; i < 92; ++i) lines92 += "satir\r\n";
  const std::string longLine = std::string(254, 'x') + "ş\r\n";  // a character across the 255 bytes of a read
  const struct {
    const char* what;
    std::string text;
    bool warns;
  } cases[] = {
      {"UTF-8", "Çağ ışık\r\n╔═╗\r\n", true},
      {"UTF-8 after a long line", std::string(300, 'a') + "\r\nç\r\n", true},
      {"a character across a read", longLine, true},
      {"a byte-order mark", "\xEF\xBB\xBF" "bir\r\n", true},
      {"ASCII", "bir iki\r\n", false},
      {"code page 857", "\x80\x8Dk\x8D\x9F\r\n\xC9\xCD\xBB\r\n", false},
      {"UTF-8 and a byte that is none", "ç\r\n\xFF\r\n", false},
      {"UTF-8 after the pages, which /C does not read", lines92 + "ç\r\n", false},
  };
  support::TempDir dir;
  ASSERT_TRUE(support::WriteFile(dir / "PLAIN.TXT", "bir\r\n"));
  const support::Ended plain = support::RunBinary({.args = {"/C", "PLAIN.TXT", "OUT"}, .dir = dir.path()});
  ASSERT_EQ(plain.status, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(support::WriteFile(dir / "IN.TXT", c.text));
    const support::Ended run = support::RunBinary({.args = {"/C", "IN.TXT", "OUT"}, .dir = dir.path()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, plain.out);
    EXPECT_EQ(run.err, c.warns ? warning : "");
    EXPECT_EQ(support::ReadFile(dir / "OUT.COM").size(), 8518u);
  }
  ASSERT_TRUE(support::WriteFile(dir / "IN.TXT", "Çağ\r\n"));
  support::BinaryRun terminal({.args = {"/C", "IN.TXT"}, .dir = dir.path(), .pty = support::PtySize{}});
  ASSERT_TRUE(terminal.WaitForExit(0));
  const std::string& shown = terminal.output().terminal;
  const std::size_t summary = shown.rfind("Komut");
  ASSERT_NE(summary, std::string::npos) << shown;
  EXPECT_TRUE(shown.ends_with(warning.substr(0, warning.size() - 1) + "\r\n")) << shown;
  EXPECT_LT(summary, shown.find("dorvekap: warning:"));
}

// --help fits 80 columns in both languages, and the long words are taken by
// a prefix too.
TEST(LinuxCommands, HelpFitsEightyColumnsInBothLanguages) {
  Folder folder;
  for (const char* language : {"", "tr"}) {
    SCOPED_TRACE(language);
    const support::Ended help = folder.Run({"--he"}, {{"LANGUAGE", language}});
    EXPECT_EQ(help.status, 0);
    EXPECT_GT(help.out.size(), 1000u);
    std::istringstream lines(help.out);
    for (std::string line; std::getline(lines, line);) {
      std::size_t columns = 0;
      for (const unsigned char b : line) columns += (b & 0xC0) != 0x80 ? 1 : 0;
      EXPECT_LE(columns, 80u) << line;
    }
  }
  EXPECT_EQ(folder.Run({"--help"}, {{"LANGUAGE", "tr"}}).out.rfind("Kullanım: dorvekap [KOMUT] [DOSYA ...]\n", 0),
            0u);
}

// --help and --version answer whatever follows them, as the core utilities
// do: the same text as alone, status 0.
// --help and --version stand anywhere among a Linux command's options too,
// as the core utilities take them.
TEST(LinuxCommands, HelpAndVersionAnswerWhateverFollows) {
  Folder folder;
  const struct {
    std::vector<std::string> args;
    const char* answer;  // what the same answer alone is asked by
  } cases[] = {
      {{"--help", "x"}, "--help"},
      {{"-h", "--bogus"}, "--help"},
      {{"--version", "--help"}, "--version"},
      {{"--vers", "/C"}, "--version"},
      {{"/U", "--help"}, "--help"},
      {{"/X", "SHOW.COM", "--format", "bin", "-h", "extra", "operands"}, "--help"},
      {{"/G", "--ver"}, "--version"},
      {{"/H", "--gallery", "all", "--help"}, "--help"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Spelled(c.args));
    const support::Ended alone = folder.Run({c.answer});
    const support::Ended run = folder.Run(c.args);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, alone.out);
    EXPECT_FALSE(alone.out.empty());
  }
}

// Binary data to "-" is not poured onto a terminal, as gzip refuses; ANSI
// art in UTF-8 is meant for one.
TEST(LinuxCommands, BinaryDataIsNotWrittenToATerminal) {
  Folder folder;
  const struct {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {{"/P", "SHOW.COM", "-"}, 1},
      {{"/X", "SHOW.COM", "-", "--format", "bin"}, 1},
      {{"/X", "SHOW.COM", "-", "--format", "xb"}, 1},
      {{"/X", "SHOW.COM", "-", "--format", "ans", "--charset", "UTF-8"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Spelled(c.args));
    support::BinaryRun run({.args = c.args, .dir = folder.dir.path(), .pty = support::PtySize{}});
    ASSERT_TRUE(run.WaitForExit(c.status));
    const std::string& shown = run.output().terminal;
    if (c.status != 0) {
      EXPECT_NE(shown.find("binary data is not written to a terminal"), std::string::npos) << shown;
      EXPECT_EQ(shown.find("PNG"), std::string::npos);
      EXPECT_EQ(shown.find("XBIN"), std::string::npos);
    } else {
      EXPECT_NE(shown.find("bir"), std::string::npos) << shown;
    }
  }
}

// The screens of the DOS program stay Turkish, byte for byte the same, in
// every language.
TEST(LinuxCommands, TheDosScreensAreTheSameInEveryLanguage) {
  Folder folder;
  for (const std::vector<std::string>& args : {std::vector<std::string>{"/?"}, {"/C", "NOTES.TXT", "AGAIN"}, {"/C"}}) {
    SCOPED_TRACE(Spelled(args));
    const support::Ended english = folder.Run(args);
    const support::Ended turkish = folder.Run(args, {{"LANGUAGE", "tr"}});
    EXPECT_NE(english.out.find("Komut"), std::string::npos);
    EXPECT_EQ(turkish.out, english.out);
    EXPECT_EQ(turkish.err, english.err);
    EXPECT_EQ(turkish.status, english.status);
  }
}

// /C keeps its DOS names, the extension's dot being the first of the last
// component: ".\KEEP" writes KEEP.COM beside the file KEEP, and
// "..\NOTES.TXT" reads from the folder above and writes there.
TEST(LinuxCommands, TheDotOfAFolderMarksNoExtension) {
  support::TempDir dir;
  fs::create_directory(dir / "sub");
  ASSERT_TRUE(support::WriteFile(dir / "NOTES.TXT", "bir\r\n"));
  ASSERT_TRUE(support::WriteFile(dir / "KEEP", "the user's file"));
  EXPECT_EQ(support::RunBinary({.args = {"/C", "NOTES.TXT", ".\\KEEP"}, .dir = dir.path()}).status, 0);
  EXPECT_EQ(support::ReadFile(dir / "KEEP"), "the user's file");
  EXPECT_EQ(support::ReadFile(dir / "KEEP.COM").size(), 8518u);

  EXPECT_EQ(support::RunBinary({.args = {"/C", "..\\NOTES.TXT"}, .dir = dir / "sub"}).status, 0);
  EXPECT_EQ(support::ReadFile(dir / "NOTES.COM"), support::ReadFile(dir / "KEEP.COM"));
  EXPECT_TRUE(fs::is_empty(dir / "sub"));
}

// A screen written as plain text starts with its first text: the command
// summary with its first rule.
TEST(LinuxCommands, APlainScreenStartsWithItsFirstText) {
  support::TempDir dir;
  const support::Ended run = support::RunBinary({.args = {"/?"}, .dir = dir.path()});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.out.starts_with("────")) << run.out;
  EXPECT_EQ(run.out.find(" \n"), std::string::npos) << "no trailing blanks";
}

// Output that does not reach its file is a failure, with a line on standard
// error that says why, as cat says it: a full disk, or a pipe nobody reads
// with SIGPIPE ignored.
TEST(LinuxCommands, OutputThatIsNotWrittenIsAFailure) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--help"}, {"--version"}, {"/?"}, {"/X", "SHOW.COM"},
                                            {"/X", "SHOW.COM", "-"}, {"/P", "SHOW.COM", "-"}}) {
    SCOPED_TRACE(args.front());
    Folder folder;
    const support::Ended full =
        support::RunBinary({.args = args, .dir = folder.dir.path(), .outputFile = "/dev/full"});
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, "dorvekap: write error: No space left on device\n");
    const support::Ended closed = support::RunBinary(
        {.args = args, .dir = folder.dir.path(), .outputReaderGone = true, .ignoredSignals = {SIGPIPE}});
    EXPECT_EQ(closed.status, 1);
    EXPECT_EQ(closed.err, "dorvekap: write error: Broken pipe\n");
  }
}

// /G where the terminal cannot place the cursor says so in one line.
TEST(LinuxCommands, PreviewWithoutCursorAddressingSaysSo) {
  for (const char* term : {static_cast<const char*>(nullptr), "dumb"}) {
    SCOPED_TRACE(term == nullptr ? "TERM unset" : term);
    Folder folder;
    support::BinaryRun p({.args = {"/G", "SHOW.COM"},
                          .dir = folder.dir.path(),
                          .env = {{"TERM", term}},
                          .pty = support::PtySize{}});
    ASSERT_TRUE(p.WaitForExit(2));
    EXPECT_EQ(p.output().terminal, "dorvekap: a terminal that can place the cursor is needed (TERM)\r\n");
  }
}

}  // namespace
}  // namespace e2e
