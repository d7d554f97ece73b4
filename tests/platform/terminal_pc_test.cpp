#include "platform/terminal_pc.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>

namespace platform {
namespace {

// Standard output on /dev/null while it lives, so that no machine made here
// takes the terminal the tests may have been started in.
class OutputAway {
 public:
  OutputAway() : saved_(::dup(STDOUT_FILENO)) {
    std::fflush(stdout);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    ::dup2(null, STDOUT_FILENO);
    ::close(null);
  }
  ~OutputAway() {
    std::fflush(stdout);
    ::dup2(saved_, STDOUT_FILENO);
    ::close(saved_);
  }
  OutputAway(const OutputAway&) = delete;
  OutputAway& operator=(const OutputAway&) = delete;

 private:
  int saved_;
};

// Whether a machine can be made now.
bool Makes() {
  try {
    TerminalPc pc(" /?", std::filesystem::current_path());
    return true;
  } catch (const std::logic_error&) {
    return false;
  }
}

// The saved terminal modes are the process's: a second machine would
// overwrite them, so it is refused; after the first has gone, a new one may
// come.
TEST(TerminalPc, OneMachinePerProcess) {
  bool secondMade = true;
  bool laterMade = false;
  {
    OutputAway away;
    std::optional<TerminalPc> first;
    first.emplace(" /?", std::filesystem::current_path());
    secondMade = Makes();
    first.reset();
    laterMade = Makes();
  }
  EXPECT_FALSE(secondMade);
  EXPECT_TRUE(laterMade);
}

}  // namespace
}  // namespace platform
