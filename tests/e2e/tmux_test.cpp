// The real binary in a real terminal emulator (tmux at 80 x 25).
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string Shell(const std::string& command) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (p == nullptr) return out;
  std::array<char, 4096> buf{};
  while (std::fgets(buf.data(), buf.size(), p) != nullptr) out += buf.data();
  ::pclose(p);
  return out;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class Tmux {
 public:
  explicit Tmux(const std::string& shellCommand)
      : socket_("dorvekap-test-" + std::to_string(::getpid())) {
    Shell(Tmux_() + " new-session -d -x 80 -y 25 \"" + shellCommand + "\"");
  }
  ~Tmux() { Shell(Tmux_() + " kill-server 2>/dev/null"); }

  std::string Capture() { return Shell(Tmux_() + " capture-pane -p -t 0"); }

  // Captures until the screen holds `text`, for at most ten seconds.
  std::string WaitFor(const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string screen;
    while (std::chrono::steady_clock::now() < deadline) {
      screen = Capture();
      if (screen.find(text) != std::string::npos) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return screen;
  }

 private:
  std::string Tmux_() const { return "LC_ALL=C.UTF-8 tmux -f /dev/null -L " + socket_; }
  std::string socket_;
};

TEST(Tmux, SummaryStaysOnScreenWithThePromptOnRow24) {
  const std::string binary = DORVEKAP_BINARY;
  Tmux tmux(binary + " /?; printf PROMPT; sleep 30");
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
  const std::string text = Shell(binary + " ? | cat");
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
  const auto rows = Lines(text);
  ASSERT_EQ(rows.size(), 17u);
  EXPECT_EQ(rows[12], "Komutlar:");
  EXPECT_EQ(rows[15], "        /V");
  EXPECT_EQ(Shell(binary + " /?x | cat").find("Komutlar"), std::string::npos);
}

}  // namespace
