// The replacement file by itself: a new file that takes its target's place
// only when committed, and the host's errno values for what it refuses.
#include "host/replacement_file.h"

#include <sys/stat.h>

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

}  // namespace
}  // namespace host
