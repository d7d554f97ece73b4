// The user gives up at the size message (the terminal too small) on any
// screen of the interactive mode: the screens unwind, and the run ends as
// one that could not run, having written only the pages typed and not
// saved, beside the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "comout/com_image.h"
#include "interactive_fixture.h"

namespace editor::testing {
namespace {

const std::string kGiveUp(support::ScriptedPc::kGiveUp);

TEST(GaveUp, OnEveryScreenTheRunEndsWritingOnlyPagesNotSaved) {
  const struct {
    const char* where;
    std::vector<std::string> keys;
    bool typed = false;
    support::Fault fault = support::Fault::kNone;
  } cases[] = {
      {"the name prompt", {"S", "H", kGiveUp}},
      {"the help page", {"?", kGiveUp}},
      {"the exit question at the prompt", {kEsc, kGiveUp}},
      {"the editor, nothing typed", {"S", "H", "O", "W", kEnter, kDown, kGiveUp}},
      {"the editor", {"S", "H", "O", "W", kEnter, "b", "i", "r", kGiveUp}, true},
      {"the exit question in the editor", {"S", "H", "O", "W", kEnter, "b", "i", "r", kEsc, kGiveUp}, true},
      {"the save question", {"S", "H", "O", "W", kEnter, "b", "i", "r", kUp, kEnter, kGiveUp}, true},
      {"the failed save's box",
       {"S", "H", "O", "W", kEnter, "b", "i", "r", kUp, kEnter, kEnter, kGiveUp},
       true,
       support::Fault::kDiskFull},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    Interactive run;
    run.pc.disk.Inject(c.fault, 100);
    for (const std::string& key : c.keys) run.pc.Press(key);
    run.pc.Type("\r\r\r\r");  // nothing after giving up may take these as answers
    ASSERT_TRUE(run.Run());
    EXPECT_EQ(run.outcome.kind, shell::Outcome::Kind::kCannotRun);
    EXPECT_EQ(run.host.errors, c.typed ? "dorvekap: the unsaved pages were written to 'SHOW.save.COM'\n" : "");
    EXPECT_TRUE(run.pc.gaveUp());
    const std::set<std::string> written = c.typed ? std::set<std::string>{"SHOW.save.COM"} : std::set<std::string>{};
    EXPECT_EQ(support::NamesIn(run.dir.path()), written);
    if (c.typed) {
      EXPECT_EQ(run.Read("SHOW.save.COM").substr(comout::PageOffset(1) + comout::kRowWidth, 4), "bir ");
    }
    EXPECT_NE(run.Row(13).rfind("Komutlar:", 0), 0u) << "no command summary";
  }
}

}  // namespace
}  // namespace editor::testing
