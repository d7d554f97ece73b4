// What the real binary makes of the files it writes: each writer flushes
// the folder after the name is placed (strace shows the calls), also where
// the file system makes no unnamed files; a symbolic link is written
// through where Linux's protected_symlinks would follow it; a program is
// replaced only by a program; a device or a pipe is written to as it is;
// another user's file keeps its owner, group and mode; texts of 4 GiB and
// more are read right; system calls that strace interrupts are made again,
// and those it fails are told as they failed.
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>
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

// strace's arguments that run dorvekap with `args`, failing its calls of
// `syscall` with `error` at `when` (strace's numbering of the calls); only
// the calls that reach `paths`, where given, so that the dynamic loader's
// are left alone.
std::vector<std::string> Failing(const std::string& syscall, const std::string& error, const std::string& when,
                                 const std::vector<fs::path>& paths, const std::vector<std::string>& args) {
  std::vector<std::string> all = {"-qq", "-o", "/dev/null"};
  for (const fs::path& path : paths) {
    all.push_back("-P");
    all.push_back(path.string());
  }
  all.push_back("-e");
  all.push_back("inject=" + syscall + ":error=" + error + ":when=" + when);
  all.push_back(support::BuiltBinary().string());
  all.insert(all.end(), args.begin(), args.end());
  return all;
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

// As root, in a sticky folder that all may write to (1777), a link of
// nobody's is refused, named in the message, and the file it leads to stays
// as it was; root's own link there is written through, and so is nobody's
// link in a sticky folder of nobody's, or in a folder that is not sticky.
// Every link of a chain counts. The machine's fs.protected_symlinks does
// not matter: the program follows the links itself.
TEST(WrittenFiles, AnotherUsersLinkInAStickyFolderIsNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a link to another user";
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr) GTEST_SKIP() << "no user nobody";
  struct Link {
    const char* name;  // in the folder "shared"
    const char* to;
    bool nobodys;
  };
  const struct {
    const char* what;
    mode_t mode;        // of the folder "shared"
    bool nobodysFolder;
    std::vector<Link> links;  // the first is the output
    const char* refused;      // the link the refusal names, or nullptr
  } cases[] = {
      {"nobody's link", 01777, false, {{"OUT.txt", "../target.txt", true}}, "OUT.txt"},
      {"root's own link", 01777, false, {{"OUT.txt", "../target.txt", false}}, nullptr},
      {"root's link to nobody's", 01777, false,
       {{"OUT.txt", "next", false}, {"next", "../target.txt", true}}, "next"},
      {"nobody's link to root's", 01777, false,
       {{"OUT.txt", "next", true}, {"next", "../target.txt", false}}, "OUT.txt"},
      {"nobody's link in nobody's folder", 01777, true, {{"OUT.txt", "../target.txt", true}}, nullptr},
      {"nobody's link in a folder that is not sticky", 0777, false, {{"OUT.txt", "../target.txt", true}}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    support::TempDir dir;
    ASSERT_NO_FATAL_FAILURE(Prepare(dir.path()));
    ASSERT_EQ(support::RunBinary({.args = {"/X", "SHOW.COM", "plain.txt"}, .dir = dir.path()}).status, 0);
    ASSERT_TRUE(support::WriteFile(dir / "target.txt", "old"));
    const fs::path shared = dir / "shared";
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), c.mode), 0);
    if (c.nobodysFolder) {
      ASSERT_EQ(::chown(shared.c_str(), nobody->pw_uid, static_cast<gid_t>(-1)), 0);
    }
    for (const Link& link : c.links) {
      fs::create_symlink(link.to, shared / link.name);
      if (link.nobodys) {
        ASSERT_EQ(::lchown((shared / link.name).c_str(), nobody->pw_uid, static_cast<gid_t>(-1)), 0);
      }
    }
    const auto before = support::FilesIn(dir.path());
    const support::Ended run =
        support::RunBinary({.args = {"/X", "SHOW.COM", "shared/OUT.txt"}, .dir = dir.path()});
    if (c.refused != nullptr) {
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.err, "dorvekap: 'shared/OUT.txt' is not written: the symbolic link '" +
                             (shared / c.refused).string() +
                             "' is in a sticky folder that all may write to, and neither you nor the folder's "
                             "owner owns it\n");
      EXPECT_EQ(support::FilesIn(dir.path()), before);
    } else {
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(support::ReadFile(dir / "target.txt"), support::ReadFile(dir / "plain.txt"));
      EXPECT_TRUE(fs::is_symlink(shared / "OUT.txt"));
    }
  }
}

// A program made by dorvekap is replaced only by a program, a glob away
// from losing one (dorvekap /P *.COM names two): /P, /X and /H refuse it,
// naming it, and write nothing, also where a link leads to it; /C and /U
// replace it.
TEST(WrittenFiles, OnlyAProgramReplacesAProgram) {
  const auto refusal = [](const std::string& name) {
    return "dorvekap: '" + name + "' holds a program made by dorvekap, which only a program may replace; " +
           "give the output another name\n";
  };
  const struct {
    std::vector<std::string> args;
    bool replaces;
  } cases[] = {
      {{"/P", "SHOW.COM", "B.COM"}, false},
      {{"/X", "SHOW.COM", "B.COM"}, false},
      {{"/X", "--format", "bin", "SHOW.COM", "B.COM"}, false},
      {{"/H", "SHOW.COM", "B.COM"}, false},
      {{"/X", "SHOW.COM", "toB.txt"}, false},
      {{"/C", "NOTES.TXT", "B"}, true},
      {{"/U", "notes.txt", "B.COM"}, true},
  };
  for (const auto& c : cases) {
    std::string what;
    for (const std::string& a : c.args) what += a + " ";
    SCOPED_TRACE(what);
    support::TempDir dir;
    ASSERT_NO_FATAL_FAILURE(Prepare(dir.path()));
    ASSERT_TRUE(support::WriteFile(dir / "B.TXT", "uc\r\n"));
    ASSERT_EQ(support::RunBinary({.args = {"/C", "B.TXT", "B"}, .dir = dir.path()}).status, 0);
    fs::create_symlink("B.COM", dir / "toB.txt");
    const auto before = support::FilesIn(dir.path());
    const support::Ended run = support::RunBinary({.args = c.args, .dir = dir.path()});
    if (c.replaces) {
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(support::ReadFile(dir / "B.COM").size(), 8518u);
      EXPECT_NE(support::ReadFile(dir / "B.COM"), before.at("B.COM"));
    } else {
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.err, refusal(c.args.back()));
      EXPECT_EQ(support::FilesIn(dir.path()), before);
    }
  }
}

// What the reader of a named pipe, or of a socket the test listens on,
// reads while `run` writes to it.
std::string ReadFromPipe(const fs::path& fifo, const auto& run) {
  std::string read;
  std::thread reader([&] { read = support::ReadFile(fifo); });
  run();
  // A run that never opened the pipe leaves the reader waiting: an empty
  // writer lets it go.
  const int release = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
  if (release >= 0) ::close(release);
  reader.join();
  return read;
}
std::string ReadFromSocket(const fs::path& path, const auto& run) {
  const int listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  EXPECT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  EXPECT_EQ(::listen(listening, 1), 0);
  run();
  // What the run wrote waits in the connection it made and closed.
  std::string read;
  const int connection = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
  char buffer[4096];
  for (ssize_t n; connection >= 0 && (n = ::read(connection, buffer, sizeof buffer)) > 0;) {
    read.append(buffer, static_cast<std::size_t>(n));
  }
  if (connection >= 0) ::close(connection);
  ::close(listening);
  return read;
}

// A device or a pipe named as the output is written to as it is: no
// extension is added, nothing is made beside it, and no line names it
// (it may be standard output), also where standard output is a terminal.
// Standard output's file is written through standard output, a file too.
// A full device is a failure.
TEST(WrittenFiles, DevicesAndPipesAreWrittenToAsTheyAre) {
  support::TempDir dir;
  ASSERT_NO_FATAL_FAILURE(Prepare(dir.path()));
  const auto run = [&](std::vector<std::string> args, fs::path outputFile = {}) {
    return support::RunBinary({.args = std::move(args), .dir = dir.path(), .outputFile = std::move(outputFile)});
  };
  const std::string text = run({"/X", "SHOW.COM", "-"}).out;
  const std::string picture = run({"/P", "SHOW.COM", "-"}).out;
  ASSERT_FALSE(text.empty());
  ASSERT_FALSE(picture.empty());
  const auto before = support::FilesIn(dir.path());

  support::Ended ended = run({"/X", "SHOW.COM", "/dev/null"});
  EXPECT_EQ(ended.status, 0);
  EXPECT_EQ(ended.out + ended.err, "");
  EXPECT_FALSE(fs::exists("/dev/null.txt"));

  ended = run({"/P", "SHOW.COM", "/dev/stdout"});
  EXPECT_EQ(ended.status, 0);
  EXPECT_EQ(ended.out, picture);
  // Also from a terminal, where a picture for standard output is refused.
  support::BinaryRun fromTerminal({.args = {"/P", "SHOW.COM", "/dev/null"}, .dir = dir.path(), .pty = support::PtySize{}});
  EXPECT_TRUE(fromTerminal.WaitForExit(0));
  EXPECT_EQ(fromTerminal.output().terminal, "");

  ended = run({"/X", "SHOW.COM", "/dev/stderr"});
  EXPECT_EQ(ended.status, 0);
  EXPECT_EQ(ended.out, "");
  EXPECT_EQ(ended.err, text);

  support::TempDir elsewhere;
  ended = run({"/X", "SHOW.COM", "/dev/stdout"}, elsewhere / "out");
  EXPECT_EQ(ended.status, 0);
  EXPECT_EQ(support::ReadFile(elsewhere / "out"), text);

  ended = run({"/X", "SHOW.COM", "/dev/full"});
  EXPECT_EQ(ended.status, 1);
  EXPECT_EQ(ended.err, "dorvekap: cannot write '/dev/full': No space left on device (8)\n");
  EXPECT_EQ(support::FilesIn(dir.path()), before);
  // What a run that added the extension made beside the devices.
  for (const char* made : {"/dev/null.txt", "/dev/stdout.png", "/dev/stdout.txt", "/dev/stderr.txt", "/dev/full.txt"}) {
    EXPECT_FALSE(fs::remove(made)) << made;
  }

  ASSERT_EQ(::mkfifo((elsewhere / "pipe").c_str(), 0600), 0);
  EXPECT_EQ(ReadFromPipe(elsewhere / "pipe", [&] { ended = run({"/X", "SHOW.COM", (elsewhere / "pipe").string()}); }),
            text);
  EXPECT_EQ(ended.status, 0);
  EXPECT_EQ(ended.out + ended.err, "");

  EXPECT_EQ(ReadFromSocket(elsewhere / "socket",
                           [&] { ended = run({"/X", "SHOW.COM", (elsewhere / "socket").string()}); }),
            text);
  EXPECT_EQ(ended.status, 0);
  EXPECT_EQ(ended.out + ended.err, "");
  EXPECT_EQ(support::NamesIn(elsewhere.path()), (std::set<std::string>{"out", "pipe", "socket"}));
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

// Calls that a signal's handler interrupts (EINTR: strace makes the first
// eight of a kind fail so) are made again: the run writes what it writes
// without them, and nothing else. The calls that open and look at files are
// made by the dynamic loader too, so only those that reach the run's own
// files fail.
TEST(WrittenFiles, InterruptedCallsAreMadeAgain) {
  const Writer u = {{"/U", "notes.txt", "u"}, "u.com"};
  // /C finds a DOS name in the folder's list where it is spelled otherwise
  // on disk, and reads its text with seeks.
  const Writer c = {{"/C", "MIXED.TXT", "M"}, "M.COM"};
  const struct {
    const char* syscall;
    bool byPath;
    Writer writer;
  } cases[] = {
      {"openat", true, u},      {"newfstatat", true, u}, {"fsync", false, u},      {"linkat", false, u},
      {"renameat", false, u},   {"fchmod", false, u},    {"lseek", false, c},      {"getdents64", false, c},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.syscall);
    support::TempDir plain;
    support::TempDir traced;
    for (const support::TempDir* dir : {&plain, &traced}) {
      ASSERT_NO_FATAL_FAILURE(Prepare(dir->path()));
      ASSERT_TRUE(support::WriteFile(*dir / "mixed.txt", "uc\r\n"));
      ASSERT_TRUE(support::WriteFile(*dir / k.writer.target, "old"));
    }
    ASSERT_EQ(support::RunBinary({.args = k.writer.args, .dir = plain.path()}).status, 0);
    const fs::path folder = fs::canonical(traced.path());
    std::vector<fs::path> paths;
    if (k.byPath) paths = {folder, folder / k.writer.args[1], folder / k.writer.target};
    const support::Ended run =
        support::RunBinary({.args = Failing(k.syscall, "EINTR", "1..8", paths, k.writer.args),
                            .dir = traced.path(),
                            .env = RunEnvironment(true, nullptr),
                            .program = "strace",
                            .argv0 = "strace"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(support::FilesIn(traced.path()), support::FilesIn(plain.path()));
  }
}

// A call that fails is told as it failed: where the file opened cannot be
// looked at (strace fails every fstat of the input), the reason is the
// system's, and no "not a regular file"; where the folder's flush fails
// after the new file took the old one's place, the message says that it
// did, and that it may not survive a power cut.
TEST(WrittenFiles, FailedCallsAreToldAsTheyFailed) {
  support::TempDir dir;
  ASSERT_NO_FATAL_FAILURE(Prepare(dir.path()));
  ASSERT_TRUE(support::WriteFile(dir / "u.com", "old"));
  ASSERT_EQ(support::RunBinary({.args = {"/U", "notes.txt", "plain"}, .dir = dir.path()}).status, 0);
  const auto traced = [&](const std::vector<std::string>& args) {
    return support::RunBinary({.args = args,
                               .dir = dir.path(),
                               .env = RunEnvironment(true, nullptr),
                               .program = "strace",
                               .argv0 = "strace"});
  };
  const fs::path input = fs::canonical(dir / "SHOW.COM");
  support::Ended run = traced(Failing("newfstatat", "EIO", "1+", {input}, {"/X", "SHOW.COM"}));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "dorvekap: cannot read 'SHOW.COM': Input/output error (1E)\n");
  EXPECT_FALSE(fs::exists(dir / "SHOW.TXT"));

  // The file's flush, then the folder's.
  run = traced(Failing("fsync", "EIO", "2", {}, {"/U", "notes.txt", "u"}));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "dorvekap: 'u.com' is written, but its folder could not be flushed, so it may not survive a power cut: "
            "Input/output error (1D)\n");
  EXPECT_EQ(support::ReadFile(dir / "u.com"), support::ReadFile(dir / "plain.com"));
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
