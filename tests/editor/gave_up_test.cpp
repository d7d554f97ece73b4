// The user gives up at the size message (the terminal too small) on any
// screen of the interactive mode: the screens unwind, nothing is written,
// and the run ends as one that could not run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "interactive_fixture.h"

namespace editor::testing {
namespace {

const std::string kGiveUp(support::ScriptedPc::kGiveUp);

TEST(GaveUp, OnEveryScreenTheRunEndsWithNothingWritten) {
  const struct {
    const char* where;
    std::vector<std::string> keys;
    support::Fault fault = support::Fault::kNone;
  } cases[] = {
      {"the name prompt", {"S", "H", kGiveUp}},
      {"the help page", {"?", kGiveUp}},
      {"the exit question at the prompt", {kEsc, kGiveUp}},
      {"the editor", {"S", "H", "O", "W", kEnter, "b", "i", "r", kGiveUp}},
      {"the exit question in the editor", {"S", "H", "O", "W", kEnter, kEsc, kGiveUp}},
      {"the save question", {"S", "H", "O", "W", kEnter, kUp, kEnter, kGiveUp}},
      {"the failed save's box",
       {"S", "H", "O", "W", kEnter, kUp, kEnter, kEnter, kGiveUp},
       support::Fault::kDiskFull},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    Interactive run;
    run.pc.disk.Inject(c.fault, 100);
    for (const std::string& key : c.keys) run.pc.Press(key);
    run.pc.Type("\r\r\r\r");  // nothing after giving up may take these as answers
    ASSERT_TRUE(run.Run());
    EXPECT_EQ(run.outcome, shell::Outcome::Screen(shell::Outcome::Kind::kCannotRun));
    EXPECT_TRUE(run.pc.gaveUp());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(run.dir.path()), {}), 0);
    EXPECT_NE(run.Row(13).rfind("Komutlar:", 0), 0u) << "no command summary";
  }
}

}  // namespace
}  // namespace editor::testing
