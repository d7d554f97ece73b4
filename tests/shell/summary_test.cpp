/*
 * Runs CommandSummary on a scripted PC and compares the whole screen with a golden text file, then
 * the colours, the cursor and the silence.
 */
#include "shell/summary.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "shell/credit.h"
#include "support/files.h"
#include "support/screen_text.h"
#include "support/scripted_pc.h"

namespace shell {
namespace {

TEST(CommandSummary, MatchesTheGoldenScreen) {
  support::ScriptedPc pc;
  pc.video.cells.fill(pc::Cell{'#', 0x1E});  // whatever the screen held
  Console console(pc);
  CommandSummary(console, BuildCreditText());
  EXPECT_EQ(support::ScreenUtf8(pc.video),
            support::ReadFile(std::filesystem::path(DORVEKAP_TEST_DATA) / "summary.txt"));
  // The screen was filled with attribute 0x1E, so a cell that the summary left untouched fails
  // here even where its text matches.
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) ASSERT_EQ(pc.AttrAt(r, c), 0x07) << r << "," << c;
  }
  EXPECT_EQ(pc.video.cursor.row, 23);
  EXPECT_EQ(pc.video.cursor.col, 0);
  EXPECT_TRUE(pc.sounds.empty());
}

}  // namespace
}  // namespace shell
