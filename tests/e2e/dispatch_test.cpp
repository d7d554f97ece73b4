/*
 * Runs the program with different command tails and looks for the command summary on row 13: "/?"
 * or "?" must be the first word and stand whole, while words after it change nothing.
 */
#include <gtest/gtest.h>

#include "platform/scripted_pc.h"
#include "shell/startup.h"

namespace shell {
namespace {

TEST(Startup, OnlyAWholeSummarySwitchShowsTheSummary) {
  const struct {
    const char* tail;
    bool summary;
  } cases[] = {{" /?", true}, {" ?", true}, {"   /?   x", true}, {" /?x", false},
               {" -/?", false}, {" x /?", false}, {"", false}};
  for (const auto& c : cases) {
    platform::ScriptedPc pc;
    pc.commandTail = c.tail;
    pc.idlePollLimit = 10;
    try {
      RunProgram(pc);
    } catch (const platform::ScriptEnded&) {
    }
    EXPECT_EQ(pc.ScreenRow(13).rfind("Komutlar:", 0) == 0, c.summary) << c.tail;
  }
}

}  // namespace
}  // namespace shell
