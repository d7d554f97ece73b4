// The interactive mode of the real binary on a pseudo-terminal: whatever way
// the program ends, the terminal's modes are given back as they were found.
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/binary_run.h"
#include "support/files.h"

namespace {

using support::BinaryRun;
using support::SameModes;

// Polls the terminal's modes until echo is on (raw false) or off (raw true).
termios WaitForModes(const BinaryRun& p, bool raw) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  termios now = p.Modes();
  while (((now.c_lflag & ECHO) == 0) != raw && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    now = p.Modes();
  }
  return now;
}

// Left by the keys (0), or ended by a signal whose default action ends the
// process, which then ends it all the same.
class ModesAtTheEnd : public testing::TestWithParam<int> {};

// "Keys", or the signal's name without SIG.
std::string WayOut(const testing::TestParamInfo<int>& way) {
  if (way.param == 0) return "Keys";
  const char* name = sigabbrev_np(way.param);
  return name != nullptr ? std::string(name) : "RT" + std::to_string(way.param - SIGRTMIN);
}

INSTANTIATE_TEST_SUITE_P(EveryWayOut, ModesAtTheEnd,
                         testing::Values(0, SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM,
                                         SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGSEGV, SIGABRT, SIGRTMIN),
                         WayOut);

TEST_P(ModesAtTheEnd, ComeBack) {
  const int sig = GetParam();
  support::TempDir dir;
  BinaryRun p({.dir = dir.path(), .pty = support::PtySize{}});
  ASSERT_TRUE(p.WaitFor("DOSYA ADI :"));
  const termios during = p.Modes();
  EXPECT_FALSE(during.c_lflag & (ECHO | ICANON | IEXTEN));
  EXPECT_FALSE(during.c_iflag & (IXON | ICRNL));
  if (sig == 0) {
    p.Type("\x1b");  // the exit question, and " EVET "
    ASSERT_TRUE(p.WaitFor("DOS'a"));
    p.Type("\r");
    ASSERT_TRUE(p.WaitForExit(0));
  } else {
    ::kill(p.pid(), sig);
    ASSERT_TRUE(p.WaitForSignal(sig));
  }
  EXPECT_TRUE(SameModes(p.ModesBefore(), p.Modes()));
  // Colours, cursor shape and cursor visibility are reset at the end.
  EXPECT_NE(p.output().terminal.rfind("\x1b[0m\x1b[0 q\x1b[?25h"), std::string::npos);
}

TEST(TerminalRestore, SuspendGivesTheTerminalBackAndResumeTakesItAgain) {
  support::TempDir dir;
  BinaryRun p({.dir = dir.path(), .pty = support::PtySize{}});
  ASSERT_TRUE(p.WaitFor("DOSYA ADI :"));
  ::kill(p.pid(), SIGTSTP);
  const termios stopped = WaitForModes(p, false);
  int status = 0;
  EXPECT_EQ(::waitpid(p.pid(), &status, WUNTRACED), p.pid());
  EXPECT_TRUE(WIFSTOPPED(status));
  EXPECT_TRUE(SameModes(p.ModesBefore(), stopped));
  ::kill(p.pid(), SIGCONT);
  const termios resumed = WaitForModes(p, true);
  EXPECT_FALSE(resumed.c_lflag & ECHO);
  ::kill(p.pid(), SIGTERM);
  ASSERT_TRUE(p.WaitForSignal(SIGTERM));
  EXPECT_TRUE(SameModes(p.ModesBefore(), p.Modes()));
}

}  // namespace
