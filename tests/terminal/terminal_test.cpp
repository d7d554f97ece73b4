#include "terminal/terminal.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <stdexcept>

namespace terminal {
namespace {

// Standard output on /dev/null while it lives, so that no terminal made here
// takes the one the tests may have been started in.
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

// Whether a terminal can be made now.
bool Makes() {
  try {
    Terminal terminal;
    return true;
  } catch (const std::logic_error&) {
    return false;
  }
}

// The saved terminal modes are the process's: a second terminal would
// overwrite them, so it is refused; after the first has gone, a new one may
// come.
TEST(Terminal, OnePerProcess) {
  bool secondMade = true;
  bool laterMade = false;
  {
    OutputAway away;
    std::optional<Terminal> first;
    first.emplace();
    secondMade = Makes();
    first.reset();
    laterMade = Makes();
  }
  EXPECT_FALSE(secondMade);
  EXPECT_TRUE(laterMade);
}

}  // namespace
}  // namespace terminal
