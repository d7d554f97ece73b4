#include "terminal/terminfo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/files.h"

namespace terminal {
namespace {

// Two terminals of our own, compiled by tic into a directory that TERMINFO
// names: one that can place the cursor, one that cannot.
class OwnTerminals : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(support::WriteFile(dir_ / "own.src",
                                   "own-cup|a terminal that places the cursor,\n"
                                   "\tcols#80, lines#25, bel=^G, cr=\\r, cup=\\E[%i%p1%d;%p2%dH,\n"
                                   "own-nocup|a terminal that cannot,\n"
                                   "\tcols#80, lines#25, bel=^G, cr=\\r,\n"));
    ASSERT_EQ(std::system(("tic -o " + dir_.path().string() + " " + (dir_ / "own.src").string()).c_str()), 0);
    const char* was = std::getenv("TERMINFO");
    if (was != nullptr) saved_ = was;
    ::setenv("TERMINFO", dir_.path().c_str(), 1);
  }
  void TearDown() override {
    if (saved_.empty()) {
      ::unsetenv("TERMINFO");
    } else {
      ::setenv("TERMINFO", saved_.c_str(), 1);
    }
  }

 private:
  support::TempDir dir_;
  std::string saved_;
};

TEST_F(OwnTerminals, OnlyATerminalThatPlacesTheCursorCan) {
  const struct {
    const char* term;
    bool can;
  } cases[] = {
      {nullptr, false},
      {"", false},
      {"dumb", false},
      {"own-nocup", false},
      {"own-cup", true},
      // Not in terminfo: the program's own xterm sequences are tried.
      {"no-such-terminal-anywhere", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CanPlaceCursor(c.term), c.can) << (c.term == nullptr ? "(unset)" : c.term);
  }
}

}  // namespace
}  // namespace terminal
