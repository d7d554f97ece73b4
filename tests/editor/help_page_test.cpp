#include <gtest/gtest.h>

#include "app/interactive.h"
#include "editor/session.h"
#include "editor/title_screen.h"
#include "interactive_fixture.h"
#include "support/golden_screen.h"
#include "window/VWSQ.h"

namespace editor::testing {
namespace {

using support::MatchesGolden;

bool HelpShown(const Interactive& run) {
  return run.Row(3).find(" DORVEKA Pro, YARDIM SAYFASI ") != std::string::npos;
}

TEST(HelpPage, ShowsTheHelpTextOverTheTitleScreen) {
  Interactive run;
  run.pc.Type("AB?");
  EXPECT_FALSE(run.Run());
  EXPECT_TRUE(MatchesGolden(run.pc.video, "help_page"));
  // The title on row 3 from column 6, white on blue; the first help line on
  // row 5 in light grey on red; the cursor after "kullanın." on row 21.
  EXPECT_EQ(run.Row(3).substr(5, 29), " DORVEKA Pro, YARDIM SAYFASI ");
  EXPECT_EQ(run.pc.AttrAt(3, 6), 0x1F);
  EXPECT_EQ(run.Row(5).substr(4, 11), "Bu program,");
  EXPECT_EQ(run.pc.AttrAt(5, 5), 0x47);
  EXPECT_EQ(run.CursorRow(), 21);
  EXPECT_EQ(run.CursorCol(), 46);
}

// Every one-byte key and Down close the page; other extended keys act on
// its empty field and leave it open.
TEST(HelpPage, ClosesOnOrdinaryKeysAndDownOnly) {
  const struct {
    const char* what;
    std::string key;
    bool closes;
  } cases[] = {
      {"letter", "x", true},         {"question mark", "?", true}, {"Enter", kEnter, true},
      {"Esc", kEsc, true},           {"Backspace", "\b", true},    {"Tab", "\t", true},
      {"Ctrl+A", "\x01", true},      {"byte 255", "\xFF", true},   {"Down", kDown, true},
      {"Up", kUp, false},            {"Left", kLeft, false},       {"Right", kRight, false},
      {"Home", kHome, false},        {"End", kEnd, false},         {"F1", kF1, false},
      {"Ins", pc::ExtendedKey(pc::scan::kIns), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Interactive run;
    run.pc.Type("AB?");
    run.Press({c.key});
    EXPECT_FALSE(run.Run());
    EXPECT_EQ(HelpShown(run), !c.closes);
    if (c.closes) {
      // Back at the field with the name as it was; Esc asked nothing.
      EXPECT_EQ(run.Row(21).substr(18, 8), "AB      ");
      EXPECT_EQ(run.Row(17).find("DOS'a"), std::string::npos);
    }
  }
}

TEST(HelpPage, OpensAgainAsOftenAsAsked) {
  Interactive run;
  run.pc.Type("?x?x?");
  EXPECT_FALSE(run.Run());
  EXPECT_TRUE(HelpShown(run));
  EXPECT_EQ(run.pc.sounds, kSlideTones);
}

// With every window slot taken the help page cannot open: the prompt goes on
// and nothing is drawn on the background.
TEST(HelpPage, WithoutAFreeWindowThePromptGoesOn) {
  Interactive run;
  Session s(run.pc, run.pages, run.workPage, run.credit);
  ASSERT_EQ(TitleScreen(s), Step::kPromptLoop);
  for (int i = 0; i < 12; ++i) {
    int handle = 0;
    int err = 0;
    window::OpenWindow(s.tk, 1, 1, 1, 1, 1, 1, handle, err);
    ASSERT_EQ(err, 0);
  }
  run.pc.Type("AB?");
  run.pc.Press(kEnd);
  run.pc.Type("C");
  EXPECT_THROW(app::RunSteps(s, run.host, Step::kPromptLoop), support::ScriptEnded);
  EXPECT_FALSE(HelpShown(run));
  EXPECT_EQ(run.Row(21).substr(18, 8), "ABC     ");
  EXPECT_EQ(run.Row(1), std::string(80, ' '));
  EXPECT_EQ(s.outputName, "ABC");
}

}  // namespace
}  // namespace editor::testing
