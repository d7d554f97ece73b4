// The real binary in a real terminal emulator (tmux at 80 x 25).
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/tmux_session.h"
#include "support/binary_run.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(Tmux, SummaryStaysOnScreenWithTheCursorOnRow24) {
  e2e::TmuxSession tmux(std::filesystem::temp_directory_path(), {DORVEKAP_BINARY, "/?"});
  ASSERT_TRUE(tmux.WaitForExit(0));
  const auto rows = Lines(tmux.Capture());
  ASSERT_GE(rows.size(), 24u);
  std::string rule;
  for (int i = 0; i < 80; ++i) rule += "\u2500";
  EXPECT_EQ(rows[7], rule);
  EXPECT_NE(rows[8].find("DORVEKA Professional"), std::string::npos);
  EXPECT_EQ(rows[10], rule);
  EXPECT_EQ(rows[12].rfind("Komutlar:", 0), 0u);
  EXPECT_EQ(rows[13], "        /C Dosya_Adı[.ext] Com_Adı[.COM]");
  EXPECT_EQ(rows[16], std::string(30, ' ') + "Self virüs kontrol prosedürünü çalıştırır.");
  for (int r : {0, 6, 11, 17, 22, 23}) EXPECT_EQ(rows[r], "") << "row " << r + 1;
  // Where the shell's prompt goes next: column 1 of row 24 (tmux counts from 0).
  EXPECT_EQ(tmux.Display("#{cursor_x} #{cursor_y}"), "0 23");
}

TEST(Tmux, PipedSummaryIsPlainText) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path();
  const support::Ended summary = support::RunBinary({.args = {"?"}, .dir = dir});
  EXPECT_EQ(summary.status, 0);
  EXPECT_EQ(summary.out.find('\x1b'), std::string::npos);
  // From its first rule to its last line, trailing blanks cut.
  const auto rows = Lines(summary.out);
  ASSERT_EQ(rows.size(), 10u);
  std::string rule;
  for (int i = 0; i < 80; ++i) rule += "─";
  EXPECT_EQ(rows[0], rule);
  EXPECT_EQ(rows[5], "Komutlar:");
  EXPECT_EQ(rows[8], "        /V");
  // Anything else starts the interactive mode, which cannot run without a
  // terminal: one line says so, and the status tells the script.
  const support::Ended other = support::RunBinary({.args = {"/?x"}, .dir = dir});
  EXPECT_EQ(other.status, 2);
  EXPECT_EQ(other.out.find("Komutlar"), std::string::npos);
}

}  // namespace
