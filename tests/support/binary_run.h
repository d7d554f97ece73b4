// The one way the tests run a real executable (the built dorvekap unless
// told otherwise): arguments, environment, working directory, standard input,
// and either pipes or a pseudo-terminal of a given size with the test as the
// terminal. It answers the terminal requests a program may send (the cursor
// position; a window size when asked to), stops the program after a time
// limit, and gives how it ended with everything it wrote.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace support {

// The built dorvekap.
std::filesystem::path BuiltBinary();

struct PtySize {
  int cols = 80;
  int rows = 25;
};

struct RunOptions {
  std::vector<std::string> args = {};  // after the program name
  std::filesystem::path dir = ".";      // the working directory
  // Environment changes: a name with its value, or with nullptr to unset it.
  // LC_ALL is C.UTF-8 and TERM xterm-256color, COLORTERM and NO_COLOR unset,
  // unless given here.
  std::vector<std::pair<std::string, const char*>> env = {};
  // With pipes: the bytes on standard input, which then ends. Or this file
  // as standard input instead, also with a pseudo-terminal.
  std::string input = {};
  std::filesystem::path inputFile = {};
  // With pipes: standard output goes to this file instead (/dev/full, say),
  // or to a pipe whose reader has gone.
  std::filesystem::path outputFile = {};
  bool outputReaderGone = false;
  // A pseudo-terminal of this size for standard input, output and error
  // instead of pipes; it is the program's controlling terminal.
  std::optional<PtySize> pty = std::nullopt;
  // With a pseudo-terminal: standard error goes to a pipe whose reader has
  // gone instead.
  bool errorReaderGone = false;
  // On the terminal: a request for another window size (CSI 8 ; rows ;
  // cols t) resizes it.
  bool honourSizeRequests = false;
  // Signals the program starts with ignored, as a caller can leave them.
  std::vector<int> ignoredSignals = {};
  // Another executable (a path, or a name looked up on PATH), and what it
  // is told its own name is.
  std::filesystem::path program = BuiltBinary();
  std::string argv0 = "dorvekap";
  // Past this the program is killed and the test fails.
  std::chrono::milliseconds limit = std::chrono::seconds(10);
};

// How a run ended.
struct Ended {
  int status = -1;  // the exit status, or -1 when a signal ended it
  int signal = 0;   // the signal that ended it, or 0
  std::string out;       // standard output, with pipes
  std::string err;       // standard error, with pipes
  std::string terminal;  // everything written to the pseudo-terminal
};

class BinaryRun {
 public:
  // Starts the program.
  explicit BinaryRun(RunOptions options);
  // Kills a program still running.
  ~BinaryRun();
  BinaryRun(const BinaryRun&) = delete;
  BinaryRun& operator=(const BinaryRun&) = delete;

  // Typed on the terminal.
  void Type(std::string_view bytes);
  // The terminal's new size; the kernel tells the program with SIGWINCH.
  void Resize(int cols, int rows);
  // The terminal goes away, as when its window is closed: the kernel sends
  // the hang-up, and the program's reads from it fail. Its modes can no
  // longer be read.
  void HangUp();
  // The terminal's modes now, and as they were before the program ran.
  termios Modes() const;
  const termios& ModesBefore() const { return before_; }
  pid_t pid() const { return child_; }

  // Reads until what the program wrote (to the terminal, or to standard
  // output) since the last wait holds `text`, within the time limit.
  testing::AssertionResult WaitFor(std::string_view text);
  // Waits for the end within the time limit (killing the program past it)
  // and reads what is left.
  const Ended& Finish();
  // Finish, and whether the program ended by itself with exactly `status`.
  testing::AssertionResult WaitForExit(int status);
  // Finish, and whether the signal `sig` ended it.
  testing::AssertionResult WaitForSignal(int sig);

  // What the program wrote so far.
  const Ended& output() const { return ended_; }

 private:
  // Moves what is ready within timeoutMs: 1 when something moved, 0 when
  // nothing did, -1 once every stream is closed.
  int Pump(int timeoutMs);
  void Answer();
  bool Reap(int flags);
  std::string& Watched() { return pty_ ? ended_.terminal : ended_.out; }

  RunOptions options_;
  bool pty_ = false;
  int master_ = -1;     // the terminal's side, with a pty
  bool terminalEnded_ = false;  // the master reads no more
  int inWrite_ = -1;    // standard input, with pipes
  int outRead_ = -1;
  int errRead_ = -1;
  pid_t child_ = -1;
  bool reaped_ = false;
  std::chrono::steady_clock::time_point deadline_;
  termios before_{};
  Ended ended_;
  std::size_t inputSent_ = 0;
  std::size_t seen_ = 0;      // where the next WaitFor starts looking
  std::size_t answered_ = 0;  // where the next terminal request is looked for
};

// Runs the program to its end and gives how it ended.
Ended RunBinary(RunOptions options);

// Whether two sets of terminal modes are the same.
bool SameModes(const termios& a, const termios& b);

}  // namespace support
