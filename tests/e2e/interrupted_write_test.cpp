// A write of the real binary ended by a signal at its flush (strace delivers
// the signal as the program enters fsync): the program is ended by that
// signal, no temporary file is left, and the old file stays as it was.
#include <signal.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/binary_run.h"
#include "support/files.h"

namespace e2e {
namespace {

constexpr char kOld[] = "the old file\n";

// The names in dir.
std::set<std::string> Names(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.insert(entry.path().filename());
  return names;
}

// strace's arguments that run dorvekap with `args`, delivering `sig` at its
// first fsync.
std::vector<std::string> StoppedAtFlush(int sig, const std::vector<std::string>& args) {
  std::vector<std::string> all = {"-qq", "-o", "/dev/null", "-e", "trace=fsync",
                                  "-e", "inject=fsync:signal=" + std::string(sigabbrev_np(sig)) + ":when=1",
                                  support::BuiltBinary().string()};
  all.insert(all.end(), args.begin(), args.end());
  return all;
}

// A directory with a DOS text, a text of this system, a program made of
// them, and the old file that the run is to replace.
void Prepare(const support::TempDir& dir, const std::string& target) {
  ASSERT_TRUE(support::WriteFile(dir / "NOTES.TXT", "bir\r\n"));
  ASSERT_TRUE(support::WriteFile(dir / "notes.txt", "iki\n"));
  ASSERT_EQ(support::RunBinary({.args = {"/C", "NOTES.TXT", "SHOW"}, .dir = dir.path()}).status, 0);
  ASSERT_TRUE(support::WriteFile(dir / target, kOld));
}

TEST(InterruptedWrite, LeavesNoTemporaryFileAndTheOldFile) {
  const struct {
    std::vector<std::string> args;
    std::string target;
    int signal;
  } cases[] = {
      {{"/C", "NOTES.TXT"}, "NOTES.COM", SIGTERM},
      {{"/C", "NOTES.TXT", "SHOW"}, "SHOW.COM", SIGINT},
      {{"/U", "notes.txt", "other"}, "other.COM", SIGHUP},
      {{"/X", "SHOW.COM"}, "SHOW.TXT", SIGTERM},
      {{"/P", "SHOW.COM"}, "SHOW.PNG", SIGINT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front() + " to " + c.target + ", " + sigabbrev_np(c.signal));
    support::TempDir dir;
    Prepare(dir, c.target);
    const std::set<std::string> before = Names(dir.path());
    const support::Ended run = support::RunBinary(
        {.args = StoppedAtFlush(c.signal, c.args), .dir = dir.path(), .program = "strace", .argv0 = "strace"});
    EXPECT_EQ(run.signal, c.signal) << run.err;
    EXPECT_EQ(Names(dir.path()), before);
    EXPECT_EQ(support::ReadFile(dir / c.target), kOld);
  }
}

// The editor's save, on a terminal: the terminal comes back too.
TEST(InterruptedWrite, TheEditorsSaveLeavesNoTemporaryFileAndTheOldFile) {
  support::TempDir dir;
  Prepare(dir, "KEEP.COM");
  const std::set<std::string> before = Names(dir.path());
  support::BinaryRun p({.args = StoppedAtFlush(SIGHUP, {}),
                        .dir = dir.path(),
                        .pty = support::PtySize{},
                        .program = "strace",
                        .argv0 = "strace"});
  ASSERT_TRUE(p.WaitFor("DOSYA ADI :"));
  // The name, then Up from line 1 of page 1 to line 23 of page 4, where
  // Enter asks whether to write; Enter on " EVET " writes.
  p.Type("KEEP\r");
  ASSERT_TRUE(p.WaitFor("1. SAYFA"));
  p.Type("\x1b[A\r");
  ASSERT_TRUE(p.WaitFor("YAZILSIN MI"));
  p.Type("\r");
  ASSERT_TRUE(p.WaitForSignal(SIGHUP));
  EXPECT_TRUE(support::SameModes(p.ModesBefore(), p.Modes()));
  EXPECT_EQ(Names(dir.path()), before);
  EXPECT_EQ(support::ReadFile(dir / "KEEP.COM"), kOld);
}

}  // namespace
}  // namespace e2e
