// Drives a command in a tmux session of its own (a real terminal emulator):
// keys sent, screens captured, the exit status read. Every tmux call that
// fails, and every wait that runs out, fails the running test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace e2e {

class TmuxSession {
 public:
  // Starts `command` (a program and its arguments, each given to tmux as an
  // argument of its own; a lone word goes through sh -c) in `dir`, in a
  // cols x rows window. The pane stays when the program ends, with its last
  // screen.
  TmuxSession(const std::filesystem::path& dir, const std::vector<std::string>& command, int cols = 80,
              int rows = 25);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  void Keys(const std::string& tmuxKey);  // a key name, e.g. "Enter" or "Up"
  void Text(const std::string& utf8);     // literal text
  void Resize(int cols, int rows);
  std::string Capture();
  // A tmux format expanded for the pane, e.g. "#{cursor_y}".
  std::string Display(const std::string& format);
  // Captures until the screen holds `text`, for at most ten seconds.
  testing::AssertionResult WaitFor(const std::string& text);
  // Waits at most ten seconds for the program to end, and checks that it
  // ended with `status`.
  testing::AssertionResult WaitForExit(int status);

 private:
  std::string Tmux(std::vector<std::string> args);
  std::string socket_;
};

}  // namespace e2e
