// The real binary in a real terminal emulator (tmux at 80 x 25).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "e2e/tmux_session.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(Tmux, SummaryStaysOnScreenWithThePromptOnRow24) {
  const std::string binary = DORVEKAP_BINARY;
  e2e::TmuxSession tmux(binary + " /?; printf PROMPT; sleep 30");
  const auto rows = Lines(tmux.WaitFor("PROMPT"));
  ASSERT_GE(rows.size(), 24u);
  std::string rule;
  for (int i = 0; i < 80; ++i) rule += "\u2500";
  EXPECT_EQ(rows[7], rule);
  EXPECT_NE(rows[8].find("DORVEKA Professional"), std::string::npos);
  EXPECT_EQ(rows[10], rule);
  EXPECT_EQ(rows[12].rfind("Komutlar:", 0), 0u);
  EXPECT_EQ(rows[13], "        /C Dosya_Adı[.ext] Com_Adı[.COM]");
  EXPECT_EQ(rows[16], std::string(30, ' ') + "Self virüs kontrol prosedürünü çalıştırır.");
  EXPECT_EQ(rows[23].rfind("PROMPT", 0), 0u) << rows[23];
  for (int r : {0, 6, 11, 17, 22}) EXPECT_EQ(rows[r], "") << "row " << r + 1;
}

TEST(Tmux, PipedSummaryIsPlainText) {
  const std::string binary = DORVEKAP_BINARY;
  const std::string text = e2e::Shell(binary + " ? | cat");
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
  const auto rows = Lines(text);
  ASSERT_EQ(rows.size(), 17u);
  EXPECT_EQ(rows[12], "Komutlar:");
  EXPECT_EQ(rows[15], "        /V");
  EXPECT_EQ(e2e::Shell(binary + " /?x | cat").find("Komutlar"), std::string::npos);
}

}  // namespace
