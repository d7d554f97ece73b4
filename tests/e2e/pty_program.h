// Runs the real binary on a pseudo-terminal of its own, with the test as the
// terminal: bytes typed, everything the program writes collected, the
// window resized, the terminal's modes read. A program that asks for another
// window size (CSI 8 ; rows ; cols t) gets it when the test says so.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace e2e {

struct PtyOptions {
  std::vector<std::string> args = {};  // after the program name
  int cols = 80;
  int rows = 25;
  // Environment changes: a name with its value, or with nullptr to unset it.
  // TERM is xterm-256color, COLORTERM and NO_COLOR unset unless given here.
  std::vector<std::pair<std::string, const char*>> env = {};
  bool honourSizeRequests = false;
};

class PtyProgram {
 public:
  // Starts the binary in `dir`.
  PtyProgram(const std::filesystem::path& dir, const PtyOptions& options);
  // Ends a program still running with SIGKILL.
  ~PtyProgram();
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  void Type(std::string_view bytes);
  void Resize(int cols, int rows);
  // The modes of the terminal now, and as they were before the program ran.
  termios Modes() const;
  const termios& ModesBefore() const { return before_; }
  pid_t pid() const { return child_; }

  // Reads until what the program wrote since the last wait holds `text`,
  // for at most ten seconds.
  testing::AssertionResult WaitFor(std::string_view text);
  // Reads until the program has ended, for at most ten seconds, and checks
  // its status (the exit status, or 128 + the signal that ended it);
  // kAnyExit takes every exit status, but no signal.
  static constexpr int kAnyExit = -1;
  testing::AssertionResult WaitForExit(int status);
  // Everything the program wrote so far.
  const std::string& output() const { return output_; }

 private:
  // Reads what comes within timeoutMs: the number of bytes, -1 when the
  // pty has closed.
  int ReadSome(int timeoutMs);
  void AnswerSizeRequests();

  int master_ = -1;
  pid_t child_ = -1;
  bool ended_ = false;
  int status_ = -1;
  bool honourSizeRequests_ = false;
  termios before_{};
  std::string output_;
  std::size_t seen_ = 0;      // where the next WaitFor starts looking
  std::size_t answered_ = 0;  // where the next size request is looked for
};

// Whether two sets of terminal modes are the same.
bool SameModes(const termios& a, const termios& b);

}  // namespace e2e
