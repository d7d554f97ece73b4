// /G of the real binary in a real terminal emulator (tmux at 80 x 25).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/tmux_session.h"
#include "support/binary_run.h"
#include "support/files.h"

namespace {

TEST(PreviewTmux, PagesWithDownAndEndsWithEsc) {
  support::TempDir dir;
  std::string text;
  for (int i = 1; i <= 30; ++i) text += "Satir " + std::to_string(i) + "\r\n";
  ASSERT_TRUE(support::WriteFile(dir / "notes.txt", text));
  ASSERT_EQ(support::RunBinary({.args = {"/C", "NOTES.TXT", "SHOW"}, .dir = dir.path()}).status, 0);
  // The name as the shell passes it, blank and lower case included.
  std::filesystem::rename(dir / "SHOW.COM", dir / "my show.com");

  e2e::TmuxSession tmux(dir.path(), {DORVEKAP_BINARY, "/G", "my show.com"});
  ASSERT_TRUE(tmux.WaitFor("1. Syf"));
  EXPECT_NE(tmux.Capture().find("Satir 23"), std::string::npos);
  EXPECT_NE(tmux.Capture().find("ESC - Çıkış"), std::string::npos);
  tmux.Keys("Down");
  ASSERT_TRUE(tmux.WaitFor("2. Syf"));
  EXPECT_NE(tmux.Capture().find("Satir 24"), std::string::npos);
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitForExit(0));
  EXPECT_EQ(tmux.Capture().find("Satir"), std::string::npos) << "a blank screen at the end";
  EXPECT_EQ(tmux.Display("#{cursor_x} #{cursor_y}"), "0 0");
}

// Page 4's ring turns blank cell by cell while the program waits for a key,
// as the viewer's code does on a PC; the terminal shows each step.
TEST(PreviewTmux, PageFoursRingTurnsWhileItWaits) {
  support::TempDir dir;
  std::string text;
  for (int i = 0; i < 92; ++i) text += std::string(79, '#') + "\r\n";
  ASSERT_TRUE(support::WriteFile(dir / "full.txt", text));
  ASSERT_EQ(support::RunBinary({.args = {"/C", "FULL.TXT", "RING"}, .dir = dir.path()}).status, 0);

  e2e::TmuxSession tmux(dir.path(), {DORVEKAP_BINARY, "/G", "RING.COM"});
  ASSERT_TRUE(tmux.WaitFor("1. Syf"));
  tmux.Keys("Up");
  ASSERT_TRUE(tmux.WaitFor("4. Syf"));
  // The ring's eight cells: rows 11 to 15 of the screen, around column 41.
  const struct {
    int row;
    int col;
  } ring[] = {{10, 40}, {11, 37}, {12, 36}, {13, 37}, {14, 40}, {13, 43}, {12, 44}, {11, 43}};
  const auto blanks = [&] {
    std::vector<std::string> rows;
    std::istringstream lines(tmux.Capture());
    for (std::string line; std::getline(lines, line);) rows.push_back(line);
    int n = 0;
    for (const auto& cell : ring) {
      const bool blank = cell.row < static_cast<int>(rows.size()) &&
                         (cell.col >= static_cast<int>(rows[cell.row].size()) || rows[cell.row][cell.col] == ' ');
      n += blank ? 1 : 0;
    }
    return n;
  };
  for (int tries = 0; tries < 100 && blanks() < 8; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(blanks(), 8) << tmux.Capture();
  tmux.Keys("Escape");
  ASSERT_TRUE(tmux.WaitForExit(0));
}

}  // namespace
