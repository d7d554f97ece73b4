// The temporary file that the real binary writes a file into: a target name
// of any length the file system takes can be written, and no run leaves the
// temporary file behind, also when a signal ends it at the flush (strace
// delivers the signal as the program enters fsync, or holds it there to be
// killed), or when the stack runs out there; what SIGKILL leaves under a
// hidden name goes with the next write.
#include <signal.h>
#include <sys/syscall.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/editor_save.h"
#include "support/binary_run.h"
#include "support/files.h"

namespace e2e {
namespace {

constexpr char kOld[] = "the old file\n";

// strace's arguments that run dorvekap with `args`, delivering `sig` at its
// first fsync.
std::vector<std::string> StoppedAtFlush(int sig, const std::vector<std::string>& args) {
  std::vector<std::string> all = {"-qq", "-o", "/dev/null", "-e", "trace=fsync",
                                  "-e", "inject=fsync:signal=" + std::string(sigabbrev_np(sig)) + ":when=1",
                                  support::BuiltBinary().string()};
  all.insert(all.end(), args.begin(), args.end());
  return all;
}

// The inputs: a DOS text, a text of this system, and SHOW.COM made of the
// first.
void Prepare(const support::TempDir& dir) {
  ASSERT_TRUE(support::WriteFile(dir / "NOTES.TXT", "bir\r\n"));
  ASSERT_TRUE(support::WriteFile(dir / "notes.txt", "iki\n"));
  ASSERT_EQ(support::RunBinary({.args = {"/C", "NOTES.TXT", "SHOW"}, .dir = dir.path()}).status, 0);
}

// Targets of 255 bytes, the longest name the file system takes.
TEST(TemporaryFile, FitsBesideTheLongestTargetName) {
  const std::string longName = "." + std::string(253, 'X');  // as /C writes it, in capitals
  const struct {
    std::vector<std::string> args;
    std::string target;
  } cases[] = {
      {{"/C", "NOTES.TXT", "A" + longName}, "A" + longName},
      {{"/U", "notes.txt", "B" + longName}, "B" + longName},
      {{"/X", "SHOW.COM", "C" + longName}, "C" + longName},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front());
    support::TempDir dir;
    ASSERT_NO_FATAL_FAILURE(Prepare(dir));
    std::set<std::string> expected = support::NamesIn(dir.path());
    expected.insert(c.target);
    EXPECT_EQ(support::RunBinary({.args = c.args, .dir = dir.path()}).status, 0);
    EXPECT_EQ(support::NamesIn(dir.path()), expected);
  }
}

TEST(TemporaryFile, IsRemovedWhenASignalEndsTheWrite) {
  const struct {
    std::vector<std::string> args;
    std::string target;
    int signal;
  } cases[] = {
      {{"/C", "NOTES.TXT"}, "NOTES.COM", SIGTERM},
      {{"/C", "NOTES.TXT", "SHOW"}, "SHOW.COM", SIGINT},
      {{"/U", "notes.txt", "other"}, "other.com", SIGHUP},
      {{"/X", "SHOW.COM"}, "SHOW.TXT", SIGTERM},
      {{"/P", "SHOW.COM"}, "SHOW.PNG", SIGINT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front() + " to " + c.target + ", " + sigabbrev_np(c.signal));
    support::TempDir dir;
    ASSERT_NO_FATAL_FAILURE(Prepare(dir));
    ASSERT_TRUE(support::WriteFile(dir / c.target, kOld));
    const std::set<std::string> before = support::NamesIn(dir.path());
    const support::Ended run = support::RunBinary(
        {.args = StoppedAtFlush(c.signal, c.args), .dir = dir.path(), .program = "strace", .argv0 = "strace"});
    EXPECT_EQ(run.signal, c.signal) << run.err;
    EXPECT_EQ(support::NamesIn(dir.path()), before);
    EXPECT_EQ(support::ReadFile(dir / c.target), kOld);
  }
}

// The state of a process (R, S, t, Z, ...) and its parent, as /proc gives
// them; an empty state once it is gone.
struct ProcessState {
  std::string state;
  std::string parent;
};
ProcessState StateOf(const std::string& pid) {
  std::ifstream in("/proc/" + pid + "/stat");
  std::string line;
  std::getline(in, line);
  // After the name in parentheses, which may hold blanks.
  std::istringstream fields(line.substr(line.rfind(')') + 1));
  ProcessState s;
  fields >> s.state >> s.parent;
  return s;
}

// A child of the process, or "" while it has none.
std::string ChildOf(const std::string& pid) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") == std::string::npos && StateOf(name).parent == pid) return name;
  }
  return "";
}

// The number of the system call the process is in, as /proc gives it.
std::string SystemCallOf(const std::string& pid) {
  std::ifstream in("/proc/" + pid + "/syscall");
  std::string number;
  in >> number;
  return number;
}

// Polls `done` every millisecond, for ten seconds at most.
bool Eventually(const auto& done) {
  for (int i = 0; i < 10000; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// Runs dorvekap with `args` in dir, held by strace as it enters its first
// call of `syscall` (number `number`), found in /proc, and kills it there
// with SIGKILL; strace too, which would wait out its hold.
void KillAt(const std::string& syscall, long number, const std::vector<std::string>& args,
            const support::TempDir& dir, support::RunOptions options = {}) {
  options.args = {"-qq", "-o", "/dev/null", "-e", "trace=" + syscall, "-e",
                  "inject=" + syscall + ":delay_enter=60000000:when=1", support::BuiltBinary().string()};
  options.args.insert(options.args.end(), args.begin(), args.end());
  options.dir = dir.path();
  options.program = "strace";
  options.argv0 = "strace";
  support::BinaryRun p(std::move(options));
  const std::string strace = std::to_string(p.pid());
  std::string child;
  ASSERT_TRUE(Eventually([&] {
    child = ChildOf(strace);
    return !child.empty() && SystemCallOf(child) == std::to_string(number);
  }));
  ASSERT_EQ(::kill(std::stoi(child), SIGKILL), 0);
  ASSERT_EQ(::kill(p.pid(), SIGKILL), 0);
  ASSERT_TRUE(p.WaitForSignal(SIGKILL));
  // Then the program ends, a zombie or gone.
  ASSERT_TRUE(Eventually([&] {
    const std::string state = StateOf(child).state;
    return state.empty() || state == "Z";
  }));
}

// SIGKILL while the file is flushed, before it has a name: the folder is
// as it was, byte for byte.
TEST(TemporaryFile, SigkillAtTheFlushLeavesTheFolderAsItWas) {
  const struct {
    std::vector<std::string> args;
    std::string target;
    bool exists;
  } cases[] = {
      {{"/U", "notes.txt", "other"}, "other.com", true},
      {{"/X", "SHOW.COM"}, "SHOW.TXT", false},
      {{"/P", "SHOW.COM"}, "SHOW.PNG", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front());
    support::TempDir dir;
    ASSERT_NO_FATAL_FAILURE(Prepare(dir));
    if (c.exists) {
      ASSERT_TRUE(support::WriteFile(dir / c.target, kOld));
    }
    const auto before = support::FilesIn(dir.path());
    ASSERT_NO_FATAL_FAILURE(KillAt("fsync", SYS_fsync, c.args, dir));
    EXPECT_EQ(support::FilesIn(dir.path()), before);
  }
}

// SIGKILL between the link under a hidden name and the rename over the old
// file, or at the flush where the file system makes no unnamed files, so
// that the file is written under its hidden name: the hidden file that is
// left goes with the next write in that folder, and nothing else does.
TEST(TemporaryFile, AHiddenFileThatAKillLeftGoesWithTheNextWrite) {
  const struct {
    const char* what;
    std::string syscall;
    long number;
    const char* preload;
  } cases[] = {
      {"between link and rename", "renameat", SYS_renameat, nullptr},
      {"at the flush, without unnamed files", "fsync", SYS_fsync, DORVEKAP_NO_TMPFILE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    support::TempDir dir;
    ASSERT_NO_FATAL_FAILURE(Prepare(dir));
    ASSERT_TRUE(support::WriteFile(dir / "other.com", kOld));
    auto before = support::FilesIn(dir.path());
    support::RunOptions options;
    if (c.preload != nullptr) options.env = {{"LD_PRELOAD", c.preload}, {"ASAN_OPTIONS", "verify_asan_link_order=0"}};
    ASSERT_NO_FATAL_FAILURE(KillAt(c.syscall, c.number, {"/U", "notes.txt", "other"}, dir, std::move(options)));
    std::set<std::string> left = support::NamesIn(dir.path());
    for (const auto& [name, bytes] : before) left.erase(name);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(left.begin()->starts_with(".dvk")) << *left.begin();
    EXPECT_EQ(support::ReadFile(dir / "other.com"), kOld);

    ASSERT_EQ(support::RunBinary({.args = {"/X", "SHOW.COM"}, .dir = dir.path()}).status, 0);
    before["SHOW.TXT"] = support::ReadFile(dir / "SHOW.TXT");
    EXPECT_EQ(support::FilesIn(dir.path()), before);
  }
}

// The editor's save, on a terminal: the terminal comes back too.
TEST(TemporaryFile, IsRemovedWhenASignalEndsTheEditorsSave) {
  support::TempDir dir;
  ASSERT_NO_FATAL_FAILURE(Prepare(dir));
  ASSERT_TRUE(support::WriteFile(dir / "KEEP.COM", kOld));
  const std::set<std::string> before = support::NamesIn(dir.path());
  support::BinaryRun p({.args = StoppedAtFlush(SIGHUP, {}),
                        .dir = dir.path(),
                        .pty = support::PtySize{},
                        .program = "strace",
                        .argv0 = "strace"});
  ASSERT_TRUE(SaveInTheEditor(p, "KEEP"));
  ASSERT_TRUE(p.WaitForSignal(SIGHUP));
  EXPECT_TRUE(support::SameModes(p.ModesBefore(), p.Modes()));
  EXPECT_EQ(support::NamesIn(dir.path()), before);
  EXPECT_EQ(support::ReadFile(dir / "KEEP.COM"), kOld);
}

// A crash for want of stack as the editor flushes the program, where the
// file system makes no unnamed files, so that the temporary file has a
// name: the handler, on a stack of its own, gives the terminal back and
// removes the file, and the crash ends the program. The overflow comes from
// a library of the tests loaded into the real binary.
TEST(TemporaryFile, IsRemovedAndTheTerminalGivenBackAfterAStackOverflow) {
  support::TempDir dir;
  ASSERT_NO_FATAL_FAILURE(Prepare(dir));
  ASSERT_TRUE(support::WriteFile(dir / "KEEP.COM", kOld));
  const auto before = support::FilesIn(dir.path());
  const std::string preload = std::string(DORVEKAP_NO_TMPFILE) + ":" + DORVEKAP_OVERFLOW_AT_FSYNC;
  // A sanitizer's runtime leaves the crash to the program's handler and
  // lets the library come first.
  support::BinaryRun p({.dir = dir.path(),
                        .env = {{"LD_PRELOAD", preload.c_str()},
                                {"ASAN_OPTIONS", "handle_segv=0:verify_asan_link_order=0"}},
                        .pty = support::PtySize{}});
  ASSERT_TRUE(SaveInTheEditor(p, "KEEP"));
  ASSERT_TRUE(p.WaitForSignal(SIGSEGV));
  EXPECT_TRUE(support::SameModes(p.ModesBefore(), p.Modes()));
  EXPECT_EQ(support::FilesIn(dir.path()), before);
}

}  // namespace
}  // namespace e2e
