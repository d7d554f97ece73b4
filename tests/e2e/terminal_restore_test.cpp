// The terminal backend on a pseudo-terminal in a child process: whatever way
// the program ends, the terminal's modes are given back as they were found.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/terminal_pc.h"

namespace {

bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc);
}

// Reads what the child sends until it has gone quiet or the pty closes.
void Drain(int master, std::string& out, int timeoutMs) {
  char buf[4096];
  pollfd p{master, POLLIN, 0};
  while (::poll(&p, 1, timeoutMs) > 0) {
    const ssize_t n = ::read(master, buf, sizeof buf);
    if (n <= 0) return;
    out.append(buf, static_cast<std::size_t>(n));
  }
}

struct Outcome {
  int status = 0;
  termios before{};
  termios during{};
  termios after{};
  std::string output;
};

// Starts the terminal backend in a child whose controlling terminal is a
// fresh 80 x 25 pty; the child shows an X, polls keys until a q comes and
// ends normally. Gives the child's pid, the master side and the pty's modes
// before the child touched them.
pid_t StartOnPty(int& master, termios& before) {
  int slave = -1;
  winsize ws{25, 80, 0, 0};
  EXPECT_EQ(::openpty(&master, &slave, nullptr, nullptr, &ws), 0);
  ::tcgetattr(slave, &before);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(master);
    ::setsid();
    ::ioctl(slave, TIOCSCTTY, 0);
    ::dup2(slave, 0);
    ::dup2(slave, 1);
    ::dup2(slave, 2);
    {
      platform::TerminalPc pc(" /?", std::filesystem::current_path());
      pc.video.Set(0, 0, platform::Cell{'X', 0x07});
      while (pc.PollKey() != "q") {
      }
    }
    ::_exit(0);
  }
  ::close(slave);
  return child;
}

// Runs the terminal backend on a pty; ends it with `sig` (0: a typed q ends
// the program normally) once it is in raw mode.
Outcome RunOnPty(int sig) {
  Outcome o;
  int master = -1;
  const pid_t child = StartOnPty(master, o.before);
  // Wait until the child has switched to raw mode (echo off).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  do {
    Drain(master, o.output, 10);
    ::tcgetattr(master, &o.during);
  } while ((o.during.c_lflag & ECHO) && std::chrono::steady_clock::now() < deadline);
  if (sig != 0) {
    ::kill(child, sig);
  } else {
    EXPECT_EQ(::write(master, "q", 1), 1);
  }
  ::waitpid(child, &o.status, 0);
  Drain(master, o.output, 100);
  ::tcgetattr(master, &o.after);
  ::close(master);
  return o;
}

TEST(TerminalRestore, ModesComeBackOnEveryWayOut) {
  for (const int sig : {0, SIGTERM, SIGINT, SIGHUP, SIGSEGV}) {
    const Outcome o = RunOnPty(sig);
    SCOPED_TRACE("signal " + std::to_string(sig));
    EXPECT_FALSE(o.during.c_lflag & (ECHO | ICANON | IEXTEN));
    EXPECT_FALSE(o.during.c_iflag & (IXON | ICRNL));
    EXPECT_TRUE(SameModes(o.before, o.after));
    if (sig == 0) {
      EXPECT_TRUE(WIFEXITED(o.status) && WEXITSTATUS(o.status) == 0);
    } else {
      EXPECT_TRUE(WIFSIGNALED(o.status) && WTERMSIG(o.status) == sig) << o.status;
    }
    // Colours, cursor shape and cursor visibility are reset at the end.
    const auto reset = o.output.rfind("\x1b[0m\x1b[0 q\x1b[?25h");
    EXPECT_NE(reset, std::string::npos);
    EXPECT_NE(o.output.find("X"), std::string::npos);
  }
}

TEST(TerminalRestore, SuspendGivesTheTerminalBackAndResumeTakesItAgain) {
  int master = -1;
  termios before{};
  const pid_t child = StartOnPty(master, before);
  std::string out;
  const auto waitFor = [&](bool raw) {
    termios now{};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
      Drain(master, out, 10);
      ::tcgetattr(master, &now);
    } while (((now.c_lflag & ECHO) == 0) != raw && std::chrono::steady_clock::now() < deadline);
    return now;
  };
  waitFor(true);
  ::kill(child, SIGTSTP);
  const termios stopped = waitFor(false);
  int status = 0;
  EXPECT_EQ(::waitpid(child, &status, WUNTRACED), child);
  EXPECT_TRUE(WIFSTOPPED(status));
  EXPECT_TRUE(SameModes(before, stopped));
  ::kill(child, SIGCONT);
  const termios resumed = waitFor(true);
  EXPECT_FALSE(resumed.c_lflag & ECHO);
  ::kill(child, SIGTERM);
  ::waitpid(child, &status, 0);
  termios after{};
  ::tcgetattr(master, &after);
  EXPECT_TRUE(SameModes(before, after));
  ::close(master);
}

}  // namespace
