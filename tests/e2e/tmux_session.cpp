#include "e2e/tmux_session.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace e2e {

std::string Shell(const std::string& command) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (p == nullptr) return out;
  std::array<char, 4096> buf{};
  while (std::fgets(buf.data(), buf.size(), p) != nullptr) out += buf.data();
  ::pclose(p);
  return out;
}

TmuxSession::TmuxSession(const std::string& command, int cols, int rows) {
  static std::atomic<int> sessions{0};
  socket_ = "dorvekap-test-" + std::to_string(::getpid()) + "-" + std::to_string(sessions++);
  Tmux("new-session -d -x " + std::to_string(cols) + " -y " + std::to_string(rows) + " \"" +
       command + "\"");
}

TmuxSession::~TmuxSession() { Tmux("kill-server 2>/dev/null"); }

void TmuxSession::Keys(const std::string& tmuxKeys) { Tmux("send-keys -t 0 " + tmuxKeys); }

void TmuxSession::Text(const std::string& utf8) { Tmux("send-keys -t 0 -l '" + utf8 + "'"); }

void TmuxSession::Resize(int cols, int rows) {
  Tmux("resize-window -t 0 -x " + std::to_string(cols) + " -y " + std::to_string(rows));
}

std::string TmuxSession::Capture() { return Tmux("capture-pane -p -t 0"); }

std::string TmuxSession::WaitFor(const std::string& text) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  std::string screen;
  while (std::chrono::steady_clock::now() < deadline) {
    screen = Capture();
    if (screen.find(text) != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return screen;
}

std::string TmuxSession::Tmux(const std::string& args) {
  return Shell("LC_ALL=C.UTF-8 tmux -f /dev/null -L " + socket_ + " " + args);
}

}  // namespace e2e
