// The size gate of the real binary on a pseudo-terminal: a window smaller
// than 80 x 25 is asked to grow; where it stays small, the message reads Esc
// and Ctrl+C; the command-line modes write plain text there.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/binary_run.h"
#include "support/files.h"

namespace e2e {
namespace {

// Whether the bytes move the cursor or clear the screen.
bool MovesTheCursor(std::string_view bytes) {
  for (std::size_t at = bytes.find("\x1b["); at != std::string_view::npos; at = bytes.find("\x1b[", at + 1)) {
    std::size_t end = at + 2;
    while (end < bytes.size() && bytes[end] >= 0x20 && bytes[end] <= 0x3F) ++end;
    if (end < bytes.size() && std::string_view("ABCDEFGHJfd").find(bytes[end]) != std::string_view::npos) {
      return true;
    }
  }
  return bytes.find_first_of("\r\n\b") != std::string_view::npos;
}

TEST(TerminalSize, ASmallWindowIsAskedToGrowAndGetsItsSizeBack) {
  const struct {
    int cols, rows;
    bool honoured;
    const char* request;
    const char* giveBack;
  } cases[] = {
      {80, 24, true, "\x1b[8;25;80t", "\x1b[8;24;80t"},
      {100, 20, true, "\x1b[8;25;100t", "\x1b[8;20;100t"},
      {80, 24, false, "\x1b[8;25;80t", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.cols) + " x " + std::to_string(c.rows) + (c.honoured ? "" : ", ignored"));
    support::TempDir dir;
    support::BinaryRun p(
        {.dir = dir.path(), .pty = support::PtySize{c.cols, c.rows}, .honourSizeRequests = c.honoured});
    ASSERT_TRUE(p.WaitFor(c.request));
    if (c.honoured) {
      ASSERT_TRUE(p.WaitFor("DOSYA ADI :"));
      EXPECT_EQ(p.output().terminal.find("The window is"), std::string::npos);
      p.Type("\x1b");
      ASSERT_TRUE(p.WaitFor("DOS'a"));
      p.Type("\r");
    } else {
      ASSERT_TRUE(p.WaitFor("The window is " + std::to_string(c.cols) + " x " + std::to_string(c.rows) + " now"));
      p.Type("\x1b");
    }
    // Left with " EVET " to the exit question, or given up at the size
    // message: the interactive mode could not run.
    ASSERT_TRUE(p.WaitForExit(c.honoured ? 0 : 2));
    const std::string& written = p.output().terminal;
    const std::size_t last = written.rfind("\x1b[8;");
    EXPECT_EQ(last, c.giveBack ? written.rfind(c.giveBack) : written.find(c.request));
    EXPECT_TRUE(support::SameModes(p.ModesBefore(), p.Modes()));
  }
}

// Esc and Ctrl+C at the message end the program, at the start and during a
// run: the message stays, the cursor below it, the terminal as it was.
TEST(TerminalSize, AtTheMessageEscAndCtrlCEndTheProgram) {
  const std::string message = "The window is 60 x 20 now. Please make it larger (Esc: leave).";
  for (const bool duringARun : {false, true}) {
    for (const std::string_view key : {"\x1b", "\x03"}) {
      SCOPED_TRACE(std::string(duringARun ? "during a run, " : "at the start, ") +
                   (key == "\x1b" ? "Esc" : "Ctrl+C"));
      support::TempDir dir;
      support::BinaryRun p({.dir = dir.path(), .pty = duringARun ? support::PtySize{80, 25} : support::PtySize{60, 20}});
      if (duringARun) {
        ASSERT_TRUE(p.WaitFor("DOSYA ADI :"));
        p.Resize(60, 20);
      }
      ASSERT_TRUE(p.WaitFor(message));
      p.Type(key);
      // The interactive mode could not run, or could not go on (the
      // document unsaved).
      ASSERT_TRUE(p.WaitForExit(2));
      // After the message and its line end, the cursor stays where it is.
      const std::string& written = p.output().terminal;
      std::string after = written.substr(written.rfind(message) + message.size());
      ASSERT_EQ(after.rfind("\r", 0), 0u);
      after.erase(0, after.find('\n') + 1);
      EXPECT_FALSE(MovesTheCursor(after)) << testing::PrintToString(after);
      EXPECT_NE(after.find("\x1b[?25h"), std::string::npos) << "the cursor is shown again";
      EXPECT_TRUE(support::SameModes(p.ModesBefore(), p.Modes()));
    }
  }
}

TEST(TerminalSize, CommandLineModesInASmallWindowWritePlainText) {
  support::TempDir dir;
  support::BinaryRun p({.args = {"/?"}, .dir = dir.path(), .pty = support::PtySize{60, 20}});
  ASSERT_TRUE(p.WaitForExit(0));
  const std::string& written = p.output().terminal;
  EXPECT_EQ(written.find('\x1b'), std::string::npos) << testing::PrintToString(written);
  EXPECT_NE(written.find("Komutlar:\r\n        /C Dosya_Adı[.ext] Com_Adı[.COM]\r\n"), std::string::npos);
  const std::string lastLine = "Self virüs kontrol prosedürünü çalıştırır.\r\n";
  EXPECT_EQ(written.substr(written.size() - lastLine.size()), lastLine);
}

}  // namespace
}  // namespace e2e
