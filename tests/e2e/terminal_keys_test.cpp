// Ctrl+C and the signals in the interactive mode of the real binary, on a
// pseudo-terminal.
#include <signal.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/binary_run.h"
#include "support/files.h"

namespace e2e {
namespace {

// Ctrl+C is the user's Esc: the exit question, and Enter on its " EVET ".
TEST(TerminalKeys, CtrlCInTheInteractiveModeActsAsEsc) {
  support::TempDir dir;
  support::BinaryRun p({.dir = dir.path(), .pty = support::PtySize{}});
  ASSERT_TRUE(p.WaitFor("DOSYA ADI :"));
  p.Type("AB\x03");
  ASSERT_TRUE(p.WaitFor("DOS'a"));
  p.Type("\r");
  ASSERT_TRUE(p.WaitForExit(0));
  EXPECT_NE(p.output().terminal.find("Komutlar:"), std::string::npos);
  EXPECT_TRUE(support::SameModes(p.ModesBefore(), p.Modes()));
}

// Ctrl+\ ends nothing, at the prompt or on a page: the editor goes on, and
// the exit question is the one Esc brings.
TEST(TerminalKeys, CtrlBackslashEndsNothing) {
  support::TempDir dir;
  support::BinaryRun p({.dir = dir.path(), .pty = support::PtySize{}});
  ASSERT_TRUE(p.WaitFor("DOSYA ADI :"));
  p.Type("\x1c" "AB\r");
  ASSERT_TRUE(p.WaitFor("1. SAYFA"));
  p.Type("\x1c" "\x1b");
  ASSERT_TRUE(p.WaitFor("DOS'a"));
  p.Type("\r");
  ASSERT_TRUE(p.WaitForExit(0));
  EXPECT_TRUE(support::SameModes(p.ModesBefore(), p.Modes()));
}

// Signals the caller left ignored stay ignored, the hang-up and a closed
// pipe among them: the editor goes on.
TEST(TerminalKeys, IgnoredSignalsStayIgnored) {
  const std::vector<int> ignored = {SIGHUP, SIGPIPE, SIGUSR1};
  support::TempDir dir;
  support::BinaryRun p({.dir = dir.path(), .pty = support::PtySize{}, .ignoredSignals = ignored});
  ASSERT_TRUE(p.WaitFor("DOSYA ADI :"));
  for (const int sig : ignored) ::kill(p.pid(), sig);
  p.Type("\x1b");
  ASSERT_TRUE(p.WaitFor("DOS'a"));
  p.Type("\r");
  ASSERT_TRUE(p.WaitForExit(0));
}

// A signal from outside still ends the program, and the terminal gets its
// interrupt key back with its other modes.
TEST(TerminalKeys, SignalsEndTheInteractiveModeWithTheTerminalRestored) {
  for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE("signal " + std::to_string(sig));
    support::TempDir dir;
    support::BinaryRun p({.dir = dir.path(), .pty = support::PtySize{}});
    ASSERT_TRUE(p.WaitFor("DOSYA ADI :"));
    ::kill(p.pid(), sig);
    ASSERT_TRUE(p.WaitForSignal(sig));
    EXPECT_TRUE(support::SameModes(p.ModesBefore(), p.Modes()));
  }
}

}  // namespace
}  // namespace e2e
