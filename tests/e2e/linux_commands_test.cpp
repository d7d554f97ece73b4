// The Linux commands as a script runs the real binary: names of any length,
// one line for a success and one for a failure, options with getopt_long's
// conventions, failed output counted, codes written as "(2)".
#include <signal.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/binary_run.h"
#include "support/files.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

TEST(LinuxCommands, ScriptsGetOneLineAndTheStatus) {
  const std::string help = " (yardım için: dorvekap --help)";
  const struct {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
    std::vector<std::string> written;  // the files the run adds
  } cases[] = {
      {{"/U", "my-long-notes-file.txt", "NEW"}, 0, "Yazıldı: NEW.COM\n", "", {"NEW.COM"}},
      {{"/U", "my-long-notes-file.txt", "my-long-notes-file.com"}, 0, "Yazıldı: my-long-notes-file.com\n", "",
       {"my-long-notes-file.com"}},
      {{"/U", "my-long-notes-file.txt"}, 1, "",
       "Program adı DOS kuralına uymuyor: noktadan önce en çok 8 karakter. Programa bir ad verin: dorvekap /U "
       "METİN PROGRAM\n",
       {}},
      {{"/X", "SHOW.COM", "a text of any length"}, 0, "Yazıldı: a text of any length.TXT\n", "",
       {"a text of any length.TXT"}},
      {{"/P", "SHOW.COM", "a picture of any length", "--page", "1"}, 0,
       "Yazıldı: a picture of any length.PNG\n", "", {"a picture of any length.PNG"}},
      {{"/U", "notes.txt", "A", "B"}, 2, "", "Fazla argüman: B" + help + "\n", {}},
      {{"/U", "--", "-n.txt"}, 0, "Yazıldı: -n.COM\n", "", {"-n.COM"}},
      {{"/U", "-n.txt"}, 2, "", "Bilinmeyen seçenek: -n.txt" + help + "\n", {}},
      // An empty name is no name: the output does not go beside the input.
      {{"/U", "notes.txt", ""}, 2, "", "Empty file name: ''" + help + "\n", {}},
      {{"/X", "SHOW.COM", ""}, 2, "", "Empty file name: ''" + help + "\n", {}},
      {{"/X", "missing.com"}, 1, "", "Dosya okunamıyor! (2)\n", {}},
      {{"/G", "missing.com"}, 1, "", "Dosya okunamıyor! (2)\n", {}},
      {{"/P", "SHOW.COM", "--page", "5"}, 2, "", "Seçeneğin değeri geçersiz: --page 5" + help + "\n", {}},
      // A program named alone: none there, a name whose case differs from
      // the file's, a file that is none.
      {{"NOPE.COM"}, 1, "", "Dosya okunamıyor! (2)\n", {}},
      {{"show.com"}, 1, "", "Dosya okunamıyor! (2)\n", {}},
      {{"notes.com"}, 1, "", "Bu dosya DORVEKAP ile yapılmış bir program değil!\n", {}},
  };
  for (const auto& c : cases) {
    std::string what;
    for (const std::string& a : c.args) what += a + " ";
    SCOPED_TRACE(what);
    support::TempDir dir;
    ASSERT_TRUE(support::WriteFile(dir / "my-long-notes-file.txt", "bir\n"));
    ASSERT_TRUE(support::WriteFile(dir / "notes.txt", "bir\n"));
    ASSERT_TRUE(support::WriteFile(dir / "-n.txt", "bir\n"));
    ASSERT_TRUE(support::WriteFile(dir / "notes.com", "no program"));
    ASSERT_EQ(support::RunBinary({.args = {"/C", "NOTES.TXT", "SHOW"}, .dir = dir.path()}).status, 0);
    const std::map<std::string, std::string> before = support::FilesIn(dir.path());

    const support::Ended run = support::RunBinary({.args = c.args, .dir = dir.path()});
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
    std::map<std::string, std::string> after = support::FilesIn(dir.path());
    for (const std::string& name : c.written) EXPECT_EQ(after.erase(name), 1u) << name;
    EXPECT_EQ(after, before);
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
// error: a full disk, or a pipe nobody reads with SIGPIPE ignored.
TEST(LinuxCommands, OutputThatIsNotWrittenIsAFailure) {
  const std::string line = "Standart çıktı ya da standart hata yazılamıyor!\n";
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--help"}, {"--version"}, {"/?"}, {"/X", "SHOW.COM"}}) {
    SCOPED_TRACE(args.front());
    support::TempDir dir;
    ASSERT_TRUE(support::WriteFile(dir / "NOTES.TXT", "bir\r\n"));
    ASSERT_EQ(support::RunBinary({.args = {"/C", "NOTES.TXT", "SHOW"}, .dir = dir.path()}).status, 0);
    const support::Ended full = support::RunBinary({.args = args, .dir = dir.path(), .outputFile = "/dev/full"});
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err, line);
    const support::Ended closed = support::RunBinary(
        {.args = args, .dir = dir.path(), .outputReaderGone = true, .ignoredSignals = {SIGPIPE}});
    EXPECT_EQ(closed.status, 1);
    EXPECT_EQ(closed.err, line);
  }
}

// /G where the terminal cannot place the cursor says so in one line.
TEST(LinuxCommands, PreviewWithoutCursorAddressingSaysSo) {
  for (const char* term : {static_cast<const char*>(nullptr), "dumb"}) {
    SCOPED_TRACE(term == nullptr ? "TERM unset" : term);
    support::TempDir dir;
    ASSERT_TRUE(support::WriteFile(dir / "NOTES.TXT", "bir\r\n"));
    ASSERT_EQ(support::RunBinary({.args = {"/C", "NOTES.TXT", "SHOW"}, .dir = dir.path()}).status, 0);
    support::BinaryRun p(
        {.args = {"/G", "SHOW.COM"}, .dir = dir.path(), .env = {{"TERM", term}}, .pty = support::PtySize{}});
    ASSERT_TRUE(p.WaitForExit(2));
    EXPECT_EQ(p.output().terminal, "Önizleme imleci yerleştirebilen bir terminal ister (TERM).\r\n");
  }
}

}  // namespace
}  // namespace e2e
