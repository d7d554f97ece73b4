// What the real binary makes of the files it writes: each writer flushes
// the folder after the name is placed (strace shows the calls), also where
// the file system makes no unnamed files; a symbolic link is written
// through; another user's file keeps its owner, group and mode; texts of
// 4 GiB and more are read right.
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "e2e/editor_save.h"
#include "support/binary_run.h"
#include "support/files.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// The inputs of the writers: a DOS text, a text of this system, and
// SHOW.COM made of the first.
void Prepare(const fs::path& dir) {
  ASSERT_TRUE(support::WriteFile(dir / "NOTES.TXT", "bir\r\n"));
  ASSERT_TRUE(support::WriteFile(dir / "notes.txt", "iki\n"));
  ASSERT_EQ(support::RunBinary({.args = {"/C", "NOTES.TXT", "SHOW"}, .dir = dir}).status, 0);
}

struct Writer {
  std::vector<std::string> args;
  std::string target;  // the file it writes
};

// Every command that writes a file; the editor's save is tested on a
// terminal.
const Writer kWriters[] = {
    {{"/C", "NOTES.TXT", "C"}, "C.COM"},
    {{"/U", "notes.txt", "u"}, "u.com"},
    {{"/X", "SHOW.COM", "x"}, "x.txt"},
    {{"/P", "SHOW.COM", "p"}, "p.png"},
    {{"/H", "SHOW.COM", "h"}, "h.html"},
};

using Environment = std::vector<std::pair<std::string, const char*>>;

// The environment of a run: under strace, LeakSanitizer is off (it cannot
// work under ptrace); with a library of the tests loaded into the real
// binary, a sanitizer's runtime lets it come first.
Environment RunEnvironment(bool traced, const char* preload) {
  static std::string asan[4];
  std::string& options = asan[(traced ? 2 : 0) + (preload != nullptr ? 1 : 0)];
  const char* given = std::getenv("ASAN_OPTIONS");
  options = std::string(given != nullptr ? given : "") + (traced ? ":detect_leaks=0" : "") +
            (preload != nullptr ? ":verify_asan_link_order=0" : "");
  Environment env = {{"ASAN_OPTIONS", options.c_str()}};
  if (preload != nullptr) env.emplace_back("LD_PRELOAD", preload);
  return env;
}

// strace's arguments that run dorvekap with `args` and log, each path of a
// descriptor beside it, the calls that place a file and flush one.
std::vector<std::string> Traced(const fs::path& log, const std::vector<std::string>& args) {
  std::vector<std::string> all = {"-qq", "-y", "-o", log.string(), "-e",
                                  "trace=fsync,linkat,rename,renameat,renameat2", support::BuiltBinary().string()};
  all.insert(all.end(), args.begin(), args.end());
  return all;
}

// Whether the log shows the name `target` placed in `folder` and the
// folder flushed after it.
testing::AssertionResult FlushedAfterPlacing(const fs::path& log, const std::string& target, const fs::path& folder) {
  std::ifstream in(log);
  const std::string ofFolder = "<" + fs::canonical(folder).string() + ">) = 0";
  bool placed = false;
  std::string calls;
  for (std::string line; std::getline(in, line);) {
    calls += line + "\n";
    if (line.find("\"" + target + "\"") != std::string::npos && line.ends_with(" = 0")) placed = true;
    if (placed && line.starts_with("fsync(") && line.find(ofFolder) != std::string::npos) {
      return testing::AssertionSuccess();
    }
  }
  return testing::AssertionFailure() << "no flush of the folder after " << target << " was placed:\n" << calls;
}

// Each writer writes a new file, then replaces it: both times the folder is
// flushed after the name is placed, with unnamed files and without.
TEST(WrittenFiles, TheFolderIsFlushedAfterTheNameIsPlaced) {
  for (const bool unnamed : {true, false}) {
    for (const Writer& w : kWriters) {
      SCOPED_TRACE(w.args.front() + (unnamed ? "" : ", without unnamed files"));
      support::TempDir dir;
      support::TempDir logs;
      ASSERT_NO_FATAL_FAILURE(Prepare(dir.path()));
      for (const char* time : {"new", "replaced"}) {
        SCOPED_TRACE(time);
        const fs::path log = logs / (std::string(time) + ".log");
        const support::Ended run = support::RunBinary(
            {.args = Traced(log, w.args),
             .dir = dir.path(),
             .env = RunEnvironment(true, unnamed ? nullptr : DORVEKAP_NO_TMPFILE),
             .program = "strace",
             .argv0 = "strace"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(FlushedAfterPlacing(log, w.target, dir.path()));
        std::map<std::string, std::string> files = support::FilesIn(dir.path());
        EXPECT_EQ(files.erase(w.target), 1u);
        EXPECT_EQ(files.size(), 3u) << "nothing is left beside the inputs";
      }
    }
  }
}

TEST(WrittenFiles, TheEditorsSaveFlushesTheFolderAfterTheName) {
  for (const char* time : {"new", "replaced"}) {
    SCOPED_TRACE(time);
    support::TempDir dir;
    support::TempDir logs;
    if (std::string(time) == "replaced") {
      ASSERT_TRUE(support::WriteFile(dir / "KEEP.COM", "old"));
    }
    support::BinaryRun p({.args = Traced(logs / "save.log", {}),
                          .dir = dir.path(),
                          .env = RunEnvironment(true, nullptr),
                          .pty = support::PtySize{},
                          .program = "strace",
                          .argv0 = "strace"});
    ASSERT_TRUE(SaveInTheEditor(p, "KEEP"));
    ASSERT_TRUE(p.WaitForExit(0));
    EXPECT_TRUE(FlushedAfterPlacing(logs / "save.log", "KEEP.COM", dir.path()));
    EXPECT_EQ(support::ReadFile(dir / "KEEP.COM").size(), 8518u);
  }
}

// A symbolic link given as the output stays; the file it leads to, in a
// folder of its own, holds what the command writes to a plain file, with
// nothing left beside it; a link that leads nowhere gets its file made.
TEST(WrittenFiles, ALinkStaysAndTheFileItLeadsToIsReplaced) {
  const struct {
    Writer writer;
    std::string plain;  // the same command's output to a file of its own
    std::string leadsTo;
    bool exists;
  } cases[] = {
      {{{"/U", "notes.txt", "link.COM"}, "link.COM"}, "plain.com", "real/T.COM", true},
      {{{"/C", "NOTES.TXT", "LINK"}, "LINK.COM"}, "PLAIN.COM", "real/T.COM", true},
      {{{"/X", "SHOW.COM", "away.TXT"}, "away.TXT"}, "plain.txt", "real/NEW.TXT", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.writer.args.front());
    support::TempDir dir;
    ASSERT_NO_FATAL_FAILURE(Prepare(dir.path()));
    fs::create_directory(dir / "real");
    if (c.exists) {
      ASSERT_TRUE(support::WriteFile(dir / c.leadsTo, "old"));
    }
    fs::create_symlink(c.leadsTo, dir / c.writer.target);
    std::vector<std::string> toPlain = c.writer.args;
    toPlain.back() = fs::path(c.plain).stem();
    ASSERT_EQ(support::RunBinary({.args = toPlain, .dir = dir.path()}).status, 0);
    ASSERT_EQ(support::RunBinary({.args = c.writer.args, .dir = dir.path()}).status, 0);
    EXPECT_TRUE(fs::is_symlink(dir / c.writer.target));
    EXPECT_EQ(fs::read_symlink(dir / c.writer.target), c.leadsTo);
    EXPECT_EQ(support::ReadFile(dir / c.leadsTo), support::ReadFile(dir / c.plain));
    EXPECT_EQ(support::FilesIn(dir / "real").size(), 1u);
  }
}

// As root, over a file of nobody's, readable by its group only: the owner,
// the group and the mode are the old file's.
TEST(WrittenFiles, AnotherUsersFileKeepsItsOwnerGroupAndMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  const passwd* nobody = ::getpwnam("nobody");
  const group* nogroup = ::getgrnam("nogroup");
  if (nobody == nullptr || nogroup == nullptr) GTEST_SKIP() << "no user nobody or no group nogroup";
  for (const Writer& w : kWriters) {
    SCOPED_TRACE(w.args.front());
    support::TempDir dir;
    ASSERT_NO_FATAL_FAILURE(Prepare(dir.path()));
    const fs::path target = dir / w.target;
    ASSERT_TRUE(support::WriteFile(target, "old"));
    ASSERT_EQ(::chown(target.c_str(), nobody->pw_uid, nogroup->gr_gid), 0);
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    ASSERT_EQ(support::RunBinary({.args = w.args, .dir = dir.path()}).status, 0);
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, nobody->pw_uid);
    EXPECT_EQ(st.st_gid, nogroup->gr_gid);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_NE(support::ReadFile(target), "old");
  }
}

// In a folder that only takes new names (chattr +a) nothing written can be
// renamed or removed: a new file is written where it can be named at once,
// and anything else is refused, nothing named left of it.
TEST(WrittenFiles, AnAppendOnlyFolderTakesOnlyFilesNamedAtOnce) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root makes a folder append-only";
  support::TempDir dir;
  ASSERT_NO_FATAL_FAILURE(Prepare(dir.path()));
  ASSERT_TRUE(support::WriteFile(dir / "old.com", "old"));
  const auto chattr = [&](const char* change) {
    return support::RunBinary({.args = {change, dir.path().string()}, .program = "chattr", .argv0 = "chattr"}).status;
  };
  if (chattr("+a") != 0) GTEST_SKIP() << "the file system has no append-only folders";
  const struct Unset {
    decltype(chattr)& run;
    ~Unset() { run("-a"); }
  } unset{chattr};
  const struct {
    const char* output;
    bool unnamed;  // whether the file system makes unnamed files
    int status;
  } cases[] = {
      {"new", true, 0},
      {"other", false, 1},
      {"old", true, 1},
      {"old", false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.output) + (c.unnamed ? "" : ", without unnamed files"));
    auto expected = support::FilesIn(dir.path());
    const support::Ended run =
        support::RunBinary({.args = {"/U", "notes.txt", c.output},
                            .dir = dir.path(),
                            .env = RunEnvironment(false, c.unnamed ? nullptr : DORVEKAP_NO_TMPFILE)});
    EXPECT_EQ(run.status, c.status) << run.err;
    const std::string written = std::string(c.output) + ".com";
    if (c.status == 0) expected[written] = support::ReadFile(dir / written);
    EXPECT_EQ(support::FilesIn(dir.path()), expected);
  }
}

// Sparse texts of 3 GiB, 4 GiB and 4 GiB and 6 bytes whose first lines are
// "hello" and "world", as /U (lines ended by LF) and /C (CR LF) take them:
// both lines are on page 1, whatever the size. The NUL bytes after them
// are one long line that shows nothing, so /U loses none of it.
TEST(WrittenFiles, TextsOfFourGibibytesAndMoreAreReadRight) {
  constexpr std::uintmax_t kGiB = std::uintmax_t{1} << 30;
  // Holes are read fast only on tmpfs.
  support::TempDir dir(fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path());
  // Page 1's first text row, after the stub, the status row and a blank row.
  constexpr std::size_t kFirstLine = 438 + 80 + 80;
  const auto row = [](std::string_view text) { return std::string(text) + std::string(80 - text.size(), ' '); };
  const struct {
    std::vector<std::string> args;
    std::string text;
    std::string program;
    std::string err;
  } commands[] = {
      {{"/U", "big.txt"}, "hello\nworld\n", "big.com",
       "dorvekap: big.txt:3: warning: 1 line is longer than 80 columns and goes on over the next rows\n"},
      {{"/C", "BIG.TXT", "DOS"}, "hello\r\nworld\r\n", "DOS.COM", ""},
  };
  for (const std::uintmax_t size : {3 * kGiB, 4 * kGiB, 4 * kGiB + 6}) {
    for (const auto& c : commands) {
      SCOPED_TRACE(c.args.front() + " of " + std::to_string(size) + " bytes");
      const fs::path text = dir / c.args[1];
      ASSERT_TRUE(support::WriteFile(text, c.text));
      fs::resize_file(text, size);
      const support::Ended run =
          support::RunBinary({.args = c.args, .dir = dir.path(), .limit = std::chrono::seconds(60)});
      fs::remove(text);
      EXPECT_EQ(run.status, 0);
      EXPECT_EQ(run.err, c.err);
      const std::string program = support::ReadFile(dir / c.program);
      ASSERT_EQ(program.size(), 8518u);
      EXPECT_EQ(program.substr(kFirstLine, 80), row("hello"));
      EXPECT_EQ(program.substr(kFirstLine + 80, 80), row("world"));
    }
  }
}

}  // namespace
}  // namespace e2e
