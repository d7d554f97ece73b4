// /G of the real binary in a real terminal emulator (tmux at 80 x 25).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

}  // namespace
