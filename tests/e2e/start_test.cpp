// Runs of the real binary that need no terminal: what it makes of its
// working directory and of its arguments as the shell passes them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/binary_run.h"
#include "support/files.h"

namespace e2e {
namespace {

// Runs the binary with `args` in `dir`.
support::Ended RunIn(const std::filesystem::path& dir, const std::vector<std::string>& args) {
  return support::RunBinary({.args = args, .dir = dir});
}

// Started in a directory that has been deleted, every mode ends with one
// line that says so instead of dying.
TEST(Start, InARemovedDirectoryEndsWithOneLine) {
  for (const char* arg : {"/?", "/C", "/V"}) {
    SCOPED_TRACE(arg);
    support::TempDir scratch;
    const std::filesystem::path dir = scratch / "gone";
    std::filesystem::create_directory(dir);
    // The shell removes the directory it stands in, then starts the program.
    const support::Ended run = support::RunBinary({.args = {"-c", "rmdir \"$PWD\" && exec \"$0\" \"$@\"",
                                                            support::BuiltBinary().string(), arg},
                                                   .dir = dir,
                                                   .program = "sh",
                                                   .argv0 = "sh"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "dorvekap: the working directory is gone (deleted?): No such file or directory\n");
  }
}

// The exit status tells a calling script what happened, and with standard
// output no terminal a failure's message line goes to standard error too.
TEST(Start, TheExitStatusTellsAScriptWhatHappened) {
  const struct {
    std::vector<std::string> args;
    int status;
    const char* error;  // the line on standard error, "" for none
  } cases[] = {
      {{"/?"}, 0, ""},
      {{"/C", "NOTES.TXT", "SHOW"}, 0, ""},
      {{"/U", "notes.txt", "show"}, 0, ""},
      {{"/X", "SHOW.COM"}, 0, ""},
      {{"/P", "SHOW.COM"}, 0, ""},
      {{"p", "SHOW.COM", "--page", "4"}, 0, ""},
      {{"/P", "SHOW.COM", "--cell", "9"}, 0, ""},
      {{"/H", "SHOW.COM"}, 0, ""},
      {{"h", "SHOW.COM", "--cell", "9"}, 0, ""},
      {{"/H", "--gallery", "ALL", "SHOW.COM", "SHOW.COM", "--cell", "9"}, 0, ""},
      {{"--help"}, 0, ""},
      {{"-h"}, 0, ""},
      {{"--version"}, 0, ""},
      {{"/C"}, 1, "Komut:  DORVEKAP /C Metin_Dosyası[.ext] Com_Adı[.COM]"},
      {{"/C", "MISSING.TXT"}, 1, "Dosya okunamıyor! (2)"},
      {{"/X", "NOTES.TXT", "OUT.TXT"}, 1, "dorvekap: 'NOTES.TXT' is no program made by dorvekap"},
      {{"/G", "missing.com"}, 1, "dorvekap: cannot read 'missing.com': No such file or directory (2)"},
      {{"/P", "NOTES.TXT"}, 1, "dorvekap: 'NOTES.TXT' is no program made by dorvekap"},
      {{"/H", "NOTES.TXT"}, 1, "dorvekap: 'NOTES.TXT' is no program made by dorvekap"},
      {{"/H", "SHOW.COM", "--gallery=ALL", "NOTES.TXT"}, 1, "dorvekap: 'NOTES.TXT' is no program made by dorvekap"},
      {{"/P", "SHOW.COM", "--page", "5"}, 2, "dorvekap: invalid value '5' for --page (1 to 4); see: dorvekap --help"},
      {{"/P", "SHOW.COM", "--cell", "10"}, 2,
       "dorvekap: invalid value '10' for --cell (8 to 9); see: dorvekap --help"},
      {{"/H", "SHOW.COM", "--cell", "7"}, 2, "dorvekap: invalid value '7' for --cell (8 to 9); see: dorvekap --help"},
      {{"--bogus"}, 2, "dorvekap: unknown option '--bogus'; see: dorvekap --help"},
      {{}, 2, "dorvekap: a terminal is needed: standard input and output are not both one"},
      {{"/G", "SHOW.COM"}, 2, "dorvekap: a terminal is needed: standard input and output are not both one"},
  };
  for (const auto& c : cases) {
    std::string what;
    for (const std::string& a : c.args) what += a + " ";
    SCOPED_TRACE(what);
    support::TempDir dir;
    ASSERT_TRUE(support::WriteFile(dir / "NOTES.TXT", "bir\r\n"));
    ASSERT_TRUE(support::WriteFile(dir / "notes.txt", "iki\n"));
    // A program to show or read back: the conversion of NOTES.TXT.
    ASSERT_EQ(RunIn(dir.path(), {"/C", "NOTES.TXT"}).status, 0);
    std::filesystem::rename(dir / "NOTES.COM", dir / "SHOW.COM");
    const support::Ended run = RunIn(dir.path(), c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, *c.error ? std::string(c.error) + "\n" : "");
  }
  // The help and the version are plain text on standard output.
  support::TempDir scratch;
  const support::Ended help = RunIn(scratch.path(), {"--help"});
  EXPECT_TRUE(help.out.starts_with("Usage: dorvekap")) << help.out;
  EXPECT_NE(help.out.find("/U TEXT [PROGRAM]"), std::string::npos);
  EXPECT_EQ(help.out.find('\x1b'), std::string::npos);
  EXPECT_EQ(RunIn(scratch.path(), {"--version"}).out, "dorvekap 1.0.0\n");
}

// An argument that is no text of the locale, or holds a character CP857
// lacks, is a bad name: it is never shortened into another name, such as
// the default output name of the input.
TEST(Start, AnArgumentCp857CannotHoldIsABadName) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"/C", "NOTES.TXT", "\xff\xfe"}, "Dosya adı (COM) hatalı!"},
      {{"/C", "NOTES.TXT", "NOTES\xce\xb1"}, "Dosya adı (COM) hatalı!"},  // a Greek alpha
      {{"/C", "NOTES.TXT\xff"}, "Dosya adı (ASCII) hatalı!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    support::TempDir dir;
    ASSERT_TRUE(support::WriteFile(dir / "NOTES.TXT", "bir\r\n"));
    ASSERT_TRUE(support::WriteFile(dir / "NOTES.COM", "the old program"));
    const support::Ended run = RunIn(dir.path(), c.args);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
    EXPECT_EQ(run.err, std::string(c.message) + "\n");
    EXPECT_EQ(support::ReadFile(dir / "NOTES.COM"), "the old program");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
  }
}

// Paths reach /U and /X as the shell passed them, blanks and all. /U of a
// UTF-8 text writes what /C writes from its CP857 form, and /X gives the
// text back.
TEST(Start, TextCommandsTakePathsWithBlanks) {
  support::TempDir dir;
  const std::filesystem::path folder = dir / "Yeni klasör";
  std::filesystem::create_directory(folder);
  const std::string text = "Çıkış ☺\n╔═╗\n";
  ASSERT_TRUE(support::WriteFile(folder / "notlar 1.txt", text));
  ASSERT_TRUE(support::WriteFile(dir / "NOTES.TXT", "\x80\x8Dk\x8D\x9F \x01\r\n\xC9\xCD\xBB\r\n"));
  EXPECT_EQ(RunIn(dir.path(), {"/U", "Yeni klasör/notlar 1.txt"}).status, 0);
  EXPECT_EQ(RunIn(dir.path(), {"/C", "NOTES.TXT"}).status, 0);
  const std::string program = support::ReadFile(folder / "notlar 1.com");
  EXPECT_EQ(program.size(), 8518u);
  EXPECT_EQ(program, support::ReadFile(dir / "NOTES.COM"));
  EXPECT_EQ(RunIn(dir.path(), {"x", "Yeni klasör/notlar 1.com", "Yeni klasör/geri"}).status, 0);
  EXPECT_EQ(support::ReadFile(folder / "geri.txt"), text + std::string(90, '\n'));
}

}  // namespace
}  // namespace e2e
