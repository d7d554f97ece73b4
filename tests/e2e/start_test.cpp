// Starts of the real binary that no terminal is needed for.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/files.h"

namespace e2e {
namespace {

// Runs the binary with one argument in `dir` after removing that directory,
// its output and errors into files of `out`; gives its exit status.
int RunInRemovedDirectory(const std::filesystem::path& dir, const std::filesystem::path& out, const char* arg) {
  const pid_t child = ::fork();
  if (child == 0) {
    const int stdoutFile = ::open((out / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int stderrFile = ::open((out / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (stdoutFile < 0 || stderrFile < 0 || ::chdir(dir.c_str()) != 0 || ::rmdir(dir.c_str()) != 0) ::_exit(99);
    ::dup2(stdoutFile, 1);
    ::dup2(stderrFile, 2);
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::execl(DORVEKAP_BINARY, "dorvekap", arg, static_cast<char*>(nullptr));
    ::_exit(98);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Started in a directory that has been deleted, every mode ends with one
// line that says so instead of dying.
TEST(Start, InARemovedDirectoryEndsWithOneLine) {
  for (const char* arg : {"/?", "/C", "/V"}) {
    SCOPED_TRACE(arg);
    support::TempDir out;
    const std::filesystem::path dir = out / "gone";
    std::filesystem::create_directory(dir);
    EXPECT_EQ(RunInRemovedDirectory(dir, out.path(), arg), 1);
    EXPECT_EQ(support::ReadFile(out / "stdout"), "");
    EXPECT_EQ(support::ReadFile(out / "stderr"), "Çalışma dizini bulunamıyor (silinmiş olabilir).\n");
  }
}

}  // namespace
}  // namespace e2e
