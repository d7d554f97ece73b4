// Work written to a new file: never over anything that has the name, each
// name tried in turn, and nothing left of a file that could not be written.
#include "host/recovery_file.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <set>
#include <string>

#include "support/files.h"

namespace host {
namespace {

namespace fs = std::filesystem;

KeptWork Work(const fs::path& dir, std::string bytes) {
  return {.stem = (dir / "ODEV.save").string(), .suffix = ".COM", .bytes = std::move(bytes)};
}

// Whatever holds a name (a file, a folder, a link that leads nowhere) is
// passed by, untouched, for the next number.
TEST(RecoveryFile, TakesTheFirstNameNothingHas) {
  support::TempDir dir;
  ASSERT_TRUE(support::WriteFile(dir / "ODEV.save.COM", "first"));
  fs::create_directory(dir / "ODEV.save.1.COM");
  fs::create_symlink(dir / "nowhere", dir / "ODEV.save.2.COM");
  ASSERT_TRUE(support::WriteFile(dir / "ODEV.save.4.COM", "fourth"));

  const SavedWork saved = WriteKeptWork(Work(dir.path(), "pages"));
  EXPECT_EQ(saved.error, 0);
  EXPECT_EQ(saved.path, (dir / "ODEV.save.3.COM").string());
  EXPECT_EQ(support::ReadFile(dir / "ODEV.save.3.COM"), "pages");
  EXPECT_EQ(support::ReadFile(dir / "ODEV.save.COM"), "first");
  EXPECT_EQ(support::ReadFile(dir / "ODEV.save.4.COM"), "fourth");
  EXPECT_FALSE(fs::exists(dir / "nowhere")) << "a link is not followed";
  struct stat st {};
  ASSERT_EQ(::stat(saved.path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  EXPECT_EQ(WriteKeptWork(Work(dir.path(), "again")).path, (dir / "ODEV.save.5.COM").string());
}

TEST(RecoveryFile, AFailureNamesTheFirstNameAndLeavesNothing) {
  support::TempDir dir;
  const struct {
    const char* name;
    KeptWork work;
    int error;
  } cases[] = {
      {"no such folder", Work(dir / "gone", "pages"), ENOENT},
      {"a name too long", {.stem = (dir / std::string(5000, 'a')).string(), .suffix = ".COM", .bytes = "x"},
       ENAMETOOLONG},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SavedWork saved = WriteKeptWork(c.work);
    EXPECT_EQ(saved.error, c.error);
    EXPECT_EQ(saved.path, c.work.stem + ".COM");
  }
  EXPECT_EQ(support::NamesIn(dir.path()), std::set<std::string>{});
  EXPECT_EQ(WriteKeptWork(Work(dir.path(), "")).path, "") << "nothing kept, nothing written";
  EXPECT_EQ(support::NamesIn(dir.path()), std::set<std::string>{});
}

// A file that could not take every byte (here past the file size limit,
// as on a full disk) is removed, not left short.
TEST(RecoveryFile, AFileNotWrittenWholeIsRemoved) {
  support::TempDir dir;
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  const rlimit small{4, before.rlim_max};
  void (*const xfsz)(int) = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const SavedWork saved = WriteKeptWork(Work(dir.path(), "more than four bytes"));
  ::setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, xfsz);
  EXPECT_EQ(saved.error, EFBIG);
  EXPECT_EQ(saved.path, (dir / "ODEV.save.COM").string());
  EXPECT_EQ(support::NamesIn(dir.path()), std::set<std::string>{});
}

}  // namespace
}  // namespace host
