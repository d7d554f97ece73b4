// Drives a command in a tmux session of its own (a real terminal emulator):
// keys sent, screens captured.
#pragma once

#include <string>

namespace e2e {

// Runs a shell command and gives what it printed.
std::string Shell(const std::string& command);

class TmuxSession {
 public:
  // Starts `command` in a cols x rows window.
  explicit TmuxSession(const std::string& command, int cols = 80, int rows = 25);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  void Keys(const std::string& tmuxKeys);  // key names, e.g. "Enter" or "Up"
  void Text(const std::string& utf8);      // literal text
  void Resize(int cols, int rows);
  std::string Capture();
  // Captures until the screen holds `text`, for at most ten seconds.
  std::string WaitFor(const std::string& text);

 private:
  std::string Tmux(const std::string& args);
  std::string socket_;
};

}  // namespace e2e
