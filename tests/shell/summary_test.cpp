#include "shell/summary.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "host/host_text.h"
#include "shell/credit.h"
#include "support/scripted_pc.h"

namespace shell {
namespace {

std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(DORVEKAP_TEST_DATA) + "/" + name);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The screen as UTF-8 rows, trailing blanks trimmed, for readable fixtures.
std::string Screen(const support::ScriptedPc& pc) {
  std::string out;
  for (int r = 1; r <= 25; ++r) {
    std::string row = host::Cp857TextToUtf8(pc.ScreenRow(r));
    row.erase(row.find_last_not_of(' ') + 1);
    out += row + "\n";
  }
  return out;
}

TEST(CommandSummary, MatchesTheGoldenScreen) {
  support::ScriptedPc pc;
  pc.video.cells.fill(pc::Cell{'#', 0x1E});  // whatever the screen held
  Console console(pc);
  CommandSummary(console, BuildCreditText());
  EXPECT_EQ(Screen(pc), ReadFixture("summary.txt"));
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) ASSERT_EQ(pc.AttrAt(r, c), 0x07) << r << "," << c;
  }
  EXPECT_EQ(pc.video.cursor.row, 23);
  EXPECT_EQ(pc.video.cursor.col, 0);
  EXPECT_TRUE(pc.sounds.empty());
}

}  // namespace
}  // namespace shell
