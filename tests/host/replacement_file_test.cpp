// The replacement file by itself: a new file that takes its target's place
// only when committed, and the host's errno values for what it refuses.
#include "host/replacement_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "host/fd_io.h"
#include "support/files.h"

namespace host {
namespace {

using Files = std::map<std::string, std::string>;

// However it ends, nothing of it is named before; only a commit puts it in
// place, and one moved to another object still does.
TEST(ReplacementFile, TheTargetChangesOnlyWhenCommitted) {
  enum class End { kCommit, kMovedAndCommitted, kDiscard, kDestroyed };
  const struct {
    const char* what;
    const char* target;
    End end;
    Files after;
  } cases[] = {
      {"committed over a file", "T.COM", End::kCommit, {{"T.COM", "new"}, {"OTHER", "other"}}},
      {"committed as a new file", "NEW.COM", End::kCommit,
       {{"T.COM", "old"}, {"NEW.COM", "new"}, {"OTHER", "other"}}},
      {"moved, then committed", "T.COM", End::kMovedAndCommitted, {{"T.COM", "new"}, {"OTHER", "other"}}},
      {"discarded", "T.COM", End::kDiscard, {{"T.COM", "old"}, {"OTHER", "other"}}},
      {"destroyed", "NEW.COM", End::kDestroyed, {{"T.COM", "old"}, {"OTHER", "other"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const support::TempDir dir;
    ASSERT_TRUE(support::WriteFile(dir / "T.COM", "old"));
    ASSERT_TRUE(support::WriteFile(dir / "OTHER", "other"));
    const Files before = support::FilesIn(dir.path());
    {
      ReplacementFile file;
      ASSERT_EQ(file.Open(dir / c.target), 0);
      ASSERT_TRUE(WriteAll(file.fd(), "new"));
      EXPECT_EQ(support::FilesIn(dir.path()), before);
      switch (c.end) {
        case End::kCommit: EXPECT_EQ(file.Commit(), 0); break;
        case End::kMovedAndCommitted: {
          ReplacementFile moved = std::move(file);
          EXPECT_EQ(file.fd(), -1);
          EXPECT_EQ(moved.Commit(), 0);
          break;
        }
        case End::kDiscard: EXPECT_EQ(file.Discard(), 0); break;
        case End::kDestroyed: break;
      }
      if (c.end != End::kDestroyed) {
        EXPECT_EQ(file.fd(), -1);
      }
    }
    EXPECT_EQ(support::FilesIn(dir.path()), c.after);
  }
}

// What it refuses it refuses at Open, with the reason as errno gives it,
// and nothing is made.
TEST(ReplacementFile, RefusalsComeAtOpenAsErrnoValues) {
  const support::TempDir dir;
  std::filesystem::create_directory(dir / "folder");
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
  std::filesystem::create_symlink("loop", dir / "loop");
  const std::set<std::string> before = support::NamesIn(dir.path());
  const struct {
    std::string target;
    int error;
  } cases[] = {
      {"folder", EISDIR},
      {"pipe", ReplacementFile::kNotRegular},
      {"nowhere/T.COM", ENOENT},
      {"loop", ELOOP},
      {std::string(256, 'x'), ENAMETOOLONG},
  };
  for (const auto& c : cases) {
    ReplacementFile file;
    EXPECT_EQ(file.Open(dir / c.target), c.error) << c.target;
    EXPECT_EQ(file.fd(), -1) << c.target;
  }
  EXPECT_EQ(support::NamesIn(dir.path()), before);
}

// Open removes, in the target's folder, the files under the hidden names'
// slots that no process holds: what writers killed by SIGKILL left. Files
// there that another writer holds stay, and so do other names and what is
// no regular file. A writer holds its own file: where
// the file system makes no unnamed files (as this test runs once more),
// the first file's hidden name is no leftover to the second's Open.
TEST(ReplacementFile, LeftoversGoAndHeldFilesStay) {
  const support::TempDir dir;
  // Another writer's slot, names of no slot, a slot's name on what is no
  // regular file.
  const std::set<std::string> stay = {".dvk000001", ".dvkABCDEF", "dvk000002", ".DVK000002", ".dvk0000002",
                                      ".dvk000003", ".dvk000004"};
  for (const std::string& name : stay) {
    if (name != ".dvk000003" && name != ".dvk000004") {
      ASSERT_TRUE(support::WriteFile(dir / name, "stays"));
    }
  }
  std::filesystem::create_directory(dir / ".dvk000003");
  std::filesystem::create_symlink(".dvkABCDEF", dir / ".dvk000004");
  for (const char* left : {".dvk000000", ".dvk000005", ".dvk000007"}) {
    ASSERT_TRUE(support::WriteFile(dir / left, "left"));
  }
  const int held = ::open((dir / ".dvk000001").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  ReplacementFile first;
  ASSERT_EQ(first.Open(dir / "A.COM"), 0);
  ASSERT_TRUE(WriteAll(first.fd(), "a"));
  ReplacementFile second;
  ASSERT_EQ(second.Open(dir / "B.COM"), 0);
  EXPECT_EQ(first.Commit(), 0);
  EXPECT_EQ(second.Commit(), 0);
  ::close(held);
  std::set<std::string> expected = stay;
  expected.insert({"A.COM", "B.COM"});
  EXPECT_EQ(support::NamesIn(dir.path()), expected);
  EXPECT_EQ(support::ReadFile(dir / "A.COM"), "a");
  EXPECT_EQ(support::ReadFile(dir / ".dvk000001"), "stays");
}

}  // namespace
}  // namespace host
