// Debian's shared libraries that only some modes use, as the real binary
// loads them: a run opens only those of its mode (LD_DEBUG=files lists
// every object the dynamic loader opens), and one that cannot be loaded
// ends the run with a line that names it.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/binary_run.h"
#include "support/files.h"

namespace e2e {
namespace {

constexpr const char* kOptional[] = {"libpng16.so.16", "libz.so.1", "libsodium.so.23", "libtinfo.so.6"};

// A folder with a DOS text and the program made of it, to run modes in.
class LibrariesTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(support::WriteFile(dir_ / "NOTES.TXT", "bir\r\n"));
    ASSERT_TRUE(support::WriteFile(dir_ / "notes.txt", "iki\n"));
    ASSERT_EQ(support::RunBinary({.args = {"/C", "NOTES.TXT", "SHOW"}, .dir = dir_.path()}).status, 0);
  }

  support::TempDir dir_;
};

// Of the libraries above, those the dynamic loader opened, by the logs
// LD_DEBUG wrote into `logs`.
std::set<std::string> Opened(const std::filesystem::path& logs) {
  std::set<std::string> opened;
  for (const auto& log : std::filesystem::directory_iterator(logs)) {
    const std::string text = support::ReadFile(log.path());
    for (const char* soname : kOptional) {
      if (text.find("file=" + std::string(soname) + " [") != std::string::npos) opened.insert(soname);
    }
  }
  return opened;
}

TEST_F(LibrariesTest, ARunOpensOnlyTheLibrariesOfItsMode) {
  const struct {
    std::vector<std::string> args;
    std::set<std::string> opened;
    bool terminal = false;           // on a pseudo-terminal instead of pipes
    const char* term = "xterm-256color";
    const char* shows = "";          // on a terminal: what is drawn before
    const char* keys = "";           // these keys are typed
    const char* input = "";          // on a terminal: standard input is this file instead
  } cases[] = {
      {{"/C", "NOTES.TXT"}, {}},
      {{"/U", "notes.txt"}, {}},
      {{"/X", "SHOW.COM"}, {}},
      {{"/?"}, {}},
      {{"--version"}, {}},
      {{"--help"}, {}},
      {{"/P", "SHOW.COM"}, {"libpng16.so.16", "libz.so.1"}},
      {{"/H", "SHOW.COM"}, {"libsodium.so.23", "libz.so.1"}},
      {{"/V"}, {"libsodium.so.23"}},
      // The screens that draw ask terminfo whether the terminal can place
      // the cursor; a dumb one is not asked, nor is it for a Linux
      // command's lines.
      {{"/?"}, {"libtinfo.so.6"}, true},
      {{"/U", "notes.txt"}, {}, true},
      {{"--version"}, {}, true},
      {{"/G", "SHOW.COM"}, {"libtinfo.so.6"}, true, "xterm-256color", "bir", "\x1b"},
      // /G with standard input not a terminal only says that it needs one.
      {{"/G", "SHOW.COM"}, {}, true, "xterm-256color", "", "", "/dev/null"},
      {{"/?"}, {}, true, "dumb"},
  };
  for (const auto& c : cases) {
    std::string what = c.terminal ? std::string("on a terminal (TERM=") + c.term + "): " : "";
    for (const std::string& a : c.args) what += a + " ";
    SCOPED_TRACE(what);
    support::TempDir logs;
    const std::string logPrefix = logs / "ld";
    support::BinaryRun run({.args = c.args,
                            .dir = dir_.path(),
                            .env = {{"LD_DEBUG", "files"}, {"LD_DEBUG_OUTPUT", logPrefix.c_str()}, {"TERM", c.term}},
                            .inputFile = c.input,
                            .pty = c.terminal ? std::optional(support::PtySize{}) : std::nullopt});
    if (*c.keys != '\0') {
      ASSERT_TRUE(run.WaitFor(c.shows));
      run.Type(c.keys);
    }
    EXPECT_TRUE(run.WaitForExit(*c.input == '\0' ? 0 : 2));
    EXPECT_EQ(Opened(logs.path()), c.opened);
  }
}

// In front of Debian's library (LD_LIBRARY_PATH), a shared library of the
// same soname that has none of its functions: a mode that needs it ends
// with one line that names it and its package, writes nothing and draws
// nothing.
TEST_F(LibrariesTest, OneThatCannotBeLoadedEndsTheRunWithALineThatNamesIt) {
  const struct {
    const char* soname;
    std::vector<std::string> args;
    const char* line;
    bool terminal = false;
  } cases[] = {
      {"libz.so.1", {"/P", "SHOW.COM"}, "dorvekap: cannot load libz.so.1 (of the package zlib1g)"},
      {"libpng16.so.16", {"/P", "SHOW.COM"}, "dorvekap: cannot load libpng16.so.16 (of the package libpng16-16)"},
      {"libz.so.1", {"/H", "SHOW.COM"}, "dorvekap: cannot load libz.so.1 (of the package zlib1g)"},
      {"libsodium.so.23", {"/H", "SHOW.COM"}, "dorvekap: cannot load libsodium.so.23 (of the package libsodium23)"},
      {"libsodium.so.23", {"/V"}, "dorvekap: cannot load libsodium.so.23 (of the package libsodium23)"},
      {"libtinfo.so.6", {"/?"}, "dorvekap: cannot load libtinfo.so.6 (of the package libtinfo6)", true},
  };
  for (const auto& c : cases) {
    std::string what = std::string(c.soname) + ": ";
    for (const std::string& a : c.args) what += a + " ";
    SCOPED_TRACE(what);
    support::TempDir libraries;
    std::filesystem::create_symlink(DORVEKAP_NO_FUNCTIONS, libraries / c.soname);
    const auto before = std::distance(std::filesystem::directory_iterator(dir_.path()), {});
    const support::Ended run =
        support::RunBinary({.args = c.args,
                            .dir = dir_.path(),
                            .env = {{"LD_LIBRARY_PATH", libraries.path().c_str()}},
                            .pty = c.terminal ? std::optional(support::PtySize{}) : std::nullopt});
    EXPECT_EQ(run.status, 1);
    if (c.terminal) {
      EXPECT_EQ(run.terminal, std::string(c.line) + "\r\n");
    } else {
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err, std::string(c.line) + "\n");
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), before);
  }
}

}  // namespace
}  // namespace e2e
