// The pages typed in the editor of the real binary, on a pseudo-terminal:
// whatever way the run ends without saving them (a signal, the terminal
// going away, giving up at the size message, leaving after a failed save),
// they are written beside where the program would go, a line on standard
// error names the file, and `dorvekap FILE` opens them again.
#include <signal.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "support/binary_run.h"
#include "support/files.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using support::BinaryRun;

constexpr std::string_view kResetModes = "\x1b[0m\x1b[0 q\x1b[?25h";

// Types the name ODEV and then `text` on line 1 of page 1.
testing::AssertionResult TypePages(BinaryRun& p, const std::string& text) {
  if (auto shown = p.WaitFor("DOSYA ADI :"); !shown) return shown;
  p.Type("ODEV\r");
  if (auto shown = p.WaitFor("1. SAYFA"); !shown) return shown;
  p.Type(text);
  return p.WaitFor(text);
}

// The files the runs left in the folder (a core dump aside).
std::set<std::string> Kept(const fs::path& dir) {
  std::set<std::string> names = support::NamesIn(dir);
  std::erase_if(names, [](const std::string& name) { return !name.starts_with("ODEV"); });
  return names;
}

// Line 1 of page 1 of the program, as /X gives it.
std::string FirstLine(const fs::path& dir, const std::string& name) {
  const support::Ended text = support::RunBinary({.args = {"/X", name, "-"}, .dir = dir});
  return text.out.substr(0, text.out.find('\n'));
}

std::string LineFor(const std::string& name) {
  return "dorvekap: the unsaved pages were written to '" + name + "'\r\n";
}

class EndedBySignal : public testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(EverySignal, EndedBySignal,
                         testing::Values(SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGSEGV),
                         [](const testing::TestParamInfo<int>& sig) { return std::string(sigabbrev_np(sig.param)); });

// The run still ends by the signal, with the terminal given back; the line
// comes below the screen.
TEST_P(EndedBySignal, WritesThePagesBesideTheProgram) {
  const int sig = GetParam();
  support::TempDir dir;
  BinaryRun p({.dir = dir.path(), .pty = support::PtySize{}});
  ASSERT_TRUE(TypePages(p, "merhaba"));
  ::kill(p.pid(), sig);
  ASSERT_TRUE(p.WaitForSignal(sig));
  EXPECT_TRUE(support::SameModes(p.ModesBefore(), p.Modes()));
  EXPECT_EQ(Kept(dir.path()), std::set<std::string>{"ODEV.save.COM"});
  EXPECT_EQ(FirstLine(dir.path(), "ODEV.save.COM"), "merhaba");
  const std::string& written = p.output().terminal;
  EXPECT_NE(written.find(LineFor("ODEV.save.COM"), written.rfind(kResetModes)), std::string::npos)
      << testing::PrintToString(written.substr(written.rfind(kResetModes)));
}

// The line on standard error meets a closed pipe there: the run still ends
// by the signal that came, having written the pages once.
TEST(KeptPages, AClosedPipeOnStandardErrorEndsNothingElse) {
  support::TempDir dir;
  BinaryRun p({.dir = dir.path(), .pty = support::PtySize{}, .errorReaderGone = true});
  ASSERT_TRUE(TypePages(p, "merhaba"));
  ::kill(p.pid(), SIGTERM);
  ASSERT_TRUE(p.WaitForSignal(SIGTERM));
  EXPECT_EQ(Kept(dir.path()), std::set<std::string>{"ODEV.save.COM"});
}

// A hang-up with nothing typed leaves nothing; each hang-up with pages
// typed leaves a file of its own beside the ones before it, which stay as
// they were; and the pages open again with their name.
TEST(KeptPages, EachHangUpLeavesAFileOfItsOwnAndOneWithNothingTypedNone) {
  support::TempDir dir;
  for (const std::string text : {"", "birinci", "ikinci"}) {
    SCOPED_TRACE(text.empty() ? "nothing typed" : text);
    BinaryRun p({.dir = dir.path(), .pty = support::PtySize{}});
    ASSERT_TRUE(TypePages(p, text));
    ::kill(p.pid(), SIGHUP);
    ASSERT_TRUE(p.WaitForSignal(SIGHUP));
    if (text.empty()) {
      EXPECT_EQ(Kept(dir.path()), std::set<std::string>{});
      EXPECT_EQ(p.output().terminal.find("dorvekap:"), std::string::npos);
    } else if (text == "ikinci") {
      EXPECT_NE(p.output().terminal.find(LineFor("ODEV.save.1.COM")), std::string::npos);
    }
  }
  EXPECT_EQ(Kept(dir.path()), (std::set<std::string>{"ODEV.save.COM", "ODEV.save.1.COM"}));
  EXPECT_EQ(FirstLine(dir.path(), "ODEV.save.COM"), "birinci");
  EXPECT_EQ(FirstLine(dir.path(), "ODEV.save.1.COM"), "ikinci");

  BinaryRun again({.args = {"ODEV.save.1.COM"}, .dir = dir.path(), .pty = support::PtySize{}});
  ASSERT_TRUE(again.WaitFor("DOSYA ADI :"));
  ASSERT_TRUE(again.WaitFor("ODEV"));
  again.Type("\r");
  ASSERT_TRUE(again.WaitFor("1. SAYFA"));
  ASSERT_TRUE(again.WaitFor("ikinci"));
  again.Type("\x1b");
  ASSERT_TRUE(again.WaitFor("DOS'a"));
  again.Type("\r");
  ASSERT_TRUE(again.WaitForExit(0));
  EXPECT_EQ(Kept(dir.path()), (std::set<std::string>{"ODEV.save.COM", "ODEV.save.1.COM"}));
}

// Its window closed where the hang-up is ignored, the program finds its
// terminal gone when it reads, and ends as the hang-up would have.
TEST(KeptPages, TheTerminalGoingAwayWritesThem) {
  support::TempDir dir;
  BinaryRun p({.dir = dir.path(), .pty = support::PtySize{}, .ignoredSignals = {SIGHUP}});
  ASSERT_TRUE(TypePages(p, "merhaba"));
  p.HangUp();
  ASSERT_TRUE(p.WaitForSignal(SIGHUP));
  EXPECT_EQ(Kept(dir.path()), std::set<std::string>{"ODEV.save.COM"});
  EXPECT_EQ(FirstLine(dir.path(), "ODEV.save.COM"), "merhaba");
}

// Esc at the size message: status 2, the line below the message.
TEST(KeptPages, GivingUpAtTheSizeMessageWritesThem) {
  support::TempDir dir;
  BinaryRun p({.dir = dir.path(), .pty = support::PtySize{}});
  ASSERT_TRUE(TypePages(p, "merhaba"));
  p.Resize(60, 20);
  const std::string message = "The window is 60 x 20 now. Please make it larger (Esc: leave).";
  ASSERT_TRUE(p.WaitFor(message));
  p.Type("\x1b");
  ASSERT_TRUE(p.WaitForExit(2));
  EXPECT_TRUE(support::SameModes(p.ModesBefore(), p.Modes()));
  EXPECT_EQ(FirstLine(dir.path(), "ODEV.save.COM"), "merhaba");
  const std::string& written = p.output().terminal;
  EXPECT_NE(written.find(LineFor("ODEV.save.COM"), written.rfind(message)), std::string::npos);
}

// A folder ODEV.COM in the way: the save fails, and leaving then writes the
// pages beside it; the line comes after the command summary.
TEST(KeptPages, LeavingAfterAFailedSaveWritesThem) {
  support::TempDir dir;
  fs::create_directory(dir / "ODEV.COM");
  BinaryRun p({.dir = dir.path(), .pty = support::PtySize{}});
  ASSERT_TRUE(TypePages(p, "merhaba"));
  p.Type("\x1b[A\r");
  ASSERT_TRUE(p.WaitFor("YAZILSIN MI"));
  p.Type("\r");
  ASSERT_TRUE(p.WaitFor("Devam etmek"));
  p.Type("x");
  ASSERT_TRUE(p.WaitFor("merhaba"));
  p.Type("\x1b");
  ASSERT_TRUE(p.WaitFor("DOS'a"));
  p.Type("\r");
  ASSERT_TRUE(p.WaitForExit(0));
  EXPECT_EQ(Kept(dir.path()), (std::set<std::string>{"ODEV.COM", "ODEV.save.COM"}));
  EXPECT_EQ(FirstLine(dir.path(), "ODEV.save.COM"), "merhaba");
  const std::string& written = p.output().terminal;
  EXPECT_NE(written.find(LineFor("ODEV.save.COM"), written.rfind("Komutlar:")), std::string::npos);
}

}  // namespace
}  // namespace e2e
