#include <gtest/gtest.h>

#include "app/interactive.h"
#include "interactive_fixture.h"
#include "shell/credit.h"
#include "support/golden_screen.h"

namespace editor::testing {
namespace {

using support::MatchesGolden;

// Screen columns of the name field: window column 13 to 20 of the name
// window at screen column 7.
constexpr int kFieldCol = 19;
constexpr int kFieldWidth = 8;

std::string Field(const Interactive& run) { return run.Row(21).substr(kFieldCol - 1, kFieldWidth); }

TEST(TitleScreen, FinalFrameShowsBannerBoxAndNameWindow) {
  Interactive run;
  EXPECT_FALSE(run.Run());
  EXPECT_TRUE(MatchesGolden(run.pc.video, "title_prompt"));
  // The box's title on its frame from the frame's third cell (column 26),
  // yellow on magenta; the banner in white on light grey; the field's
  // label cyan on blue and the cursor at the field's first cell.
  EXPECT_EQ(run.Row(9).substr(25, 22), " DORVEKA Professional ");
  EXPECT_EQ(run.pc.AttrAt(9, 26), 0x5E);
  EXPECT_EQ(run.Row(2).substr(1, 14), "DORVEKA Pro   ");
  EXPECT_EQ(run.pc.AttrAt(2, 2), 0x7F);
  EXPECT_EQ(run.Row(21).substr(7, 11), "DOSYA ADI :");
  EXPECT_EQ(run.pc.AttrAt(21, 8), 0x13);
  EXPECT_EQ(run.CursorRow(), 21);
  EXPECT_EQ(run.CursorCol(), kFieldCol);
  EXPECT_EQ(run.pc.sounds, kSlideTones);
}

// Records the title box's column at every paced step of the slide.
class SlideWatcher : public support::ScriptedPc {
 public:
  using ScriptedPc::ScriptedPc;
  struct Step {
    int column;
    std::size_t tones;
    friend bool operator==(const Step&, const Step&) = default;
  };
  std::vector<Step> steps;

  void Wait(int milliseconds) override {
    // The box's inside is white on magenta; its first cell on row 11 is its
    // left edge.
    int column = 0;
    for (int c = 1; c <= pc::kScreenCols && column == 0; ++c) {
      if (AttrAt(11, c) == 0x5F) column = c;
    }
    steps.push_back({column, sounds.size()});
    ScriptedPc::Wait(milliseconds);
  }
};

TEST(TitleScreen, BoxSlidesToColumn50WaitsFourStepsAndReturnsTo25) {
  TempDir dir;
  SlideWatcher pc(dir.path());
  pc.idlePollLimit = 1;
  comout::PageSet pages;
  comout::WorkPage workPage;
  const std::string credit = shell::BuildCreditText();
  support::ScriptedHost host(pc);
  EXPECT_THROW(app::RunInteractive(pc, host, pages, workPage, credit), support::ScriptEnded);

  std::vector<SlideWatcher::Step> expected;
  for (int c = 1; c <= 50; ++c) expected.push_back({c, 0});
  for (int i = 0; i < 4; ++i) expected.push_back({50, 0});  // 51 to 54 refused
  for (int i = 0; i < 5; ++i) expected.push_back({50, 1});  // 54 to 51 refused, then 50
  for (int c = 49; c >= 25; --c) expected.push_back({c, 1});
  EXPECT_EQ(pc.steps, expected);
  EXPECT_EQ(pc.sounds, kSlideTones);
}

// Each refused name sounds 50 Hz for 5 ticks and wipes the field; the next
// name typed is then taken on its own.
TEST(TitleScreen, RefusedNamesSoundTheLowToneAndWipeTheField) {
  const struct {
    std::string typed;
    std::string endKey;
  } cases[] = {{"", kEnter},      {"", kDown},        {"A.B", kEnter},   {".", kEnter},
               {"NOTES.", kDown},  {"AB.TXT", kEnter}, {"sub/x", kEnter}, {"SUB\\X", kEnter},
               {"/tmp", kDown},    {"\\", kEnter}};
  for (const auto& c : cases) {
    SCOPED_TRACE("name \"" + c.typed + "\"");
    Interactive run;
    run.pc.Type(c.typed);
    run.Press({c.endKey});
    EXPECT_FALSE(run.Run());
    std::vector<support::Sound> sounds = kSlideTones;
    sounds.push_back({50, 5});
    EXPECT_EQ(run.pc.sounds, sounds);
    EXPECT_EQ(Field(run), std::string(kFieldWidth, ' '));
    EXPECT_EQ(run.pc.AttrAt(21, kFieldCol), 0x17);
    EXPECT_EQ(run.CursorRow(), 21);
    EXPECT_EQ(run.CursorCol(), kFieldCol);

    Interactive again;
    again.pc.Type(c.typed);
    again.Press({c.endKey});
    again.pc.Type("OK");
    again.Press({c.endKey, kUp, kEnter, kEnter});  // to page 4, line 23, and save
    EXPECT_TRUE(again.Run());
    EXPECT_EQ(again.Read("OK.COM").size(), 8518u);
  }
}

// Only Enter, Down, Esc and "?" end the name: an extended key of scan code
// 0 is not Down, and the field goes on taking letters.
TEST(TitleScreen, AKeyOfScanCodeZeroDoesNotEndTheName) {
  Interactive run;
  run.pc.Type("AB");
  run.Press({pc::ExtendedKey(0)});
  run.pc.Type("C");
  EXPECT_FALSE(run.Run());
  EXPECT_EQ(Field(run), "ABC     ");
  EXPECT_EQ(run.ShownPage(), 0);
}

// The name is taken as typed, at most 8 characters, by Enter or Down.
TEST(TitleScreen, AcceptedNameNamesTheProgram) {
  const struct {
    std::string typed;
    std::string endKey;
    std::string file;
  } cases[] = {{"show", kEnter, "show.COM"},
               {"ABCDEFGHIJ", kEnter, "ABCDEFGH.COM"},
               {"X", kDown, "X.COM"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    Interactive run;
    run.pc.Type(c.typed);
    run.Press({c.endKey, kUp, kEnter, kEnter});
    EXPECT_TRUE(run.Run());
    EXPECT_TRUE(run.Exists(c.file));
  }
}

TEST(TitleScreen, HelpAndExitQuestionComeBackToTheNameTypedSoFar) {
  const struct {
    const char* what;
    std::vector<std::string> between;  // keys pressed after "AB"
  } cases[] = {
      {"help closed by a letter", {"?", "x"}},
      {"help closed by Esc", {"?", kEsc}},
      {"help closed by Down", {"?", kDown}},
      {"exit question, HAYIR", {kEsc, kRight, kEnter}},
      {"exit question, Esc", {kEsc, kEsc}},
      {"exit question, back and forth, HAYIR", {kEsc, kRight, kLeft, kRight, kEnter}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Interactive run;
    run.pc.Type("AB");
    for (const std::string& k : c.between) run.pc.Press(k);
    EXPECT_FALSE(run.Run());
    EXPECT_EQ(Field(run), "AB      ");
    EXPECT_EQ(run.CursorRow(), 21);
    EXPECT_EQ(run.CursorCol(), kFieldCol);
    EXPECT_EQ(run.Row(3).find("YARDIM"), std::string::npos);
    EXPECT_EQ(run.Row(17).find("DOS'a"), std::string::npos);

    Interactive save;
    save.pc.Type("AB");
    for (const std::string& k : c.between) save.pc.Press(k);
    // The field starts again at its first character.
    save.Press({kEnd, "C", kEnter, kUp, kEnter, kEnter});
    EXPECT_TRUE(save.Run());
    EXPECT_TRUE(save.Exists("ABC.COM"));
  }
}

}  // namespace
}  // namespace editor::testing
