#include <gtest/gtest.h>

#include <functional>

#include "comout/com_image.h"
#include "editor/interactive.h"
#include "interactive_fixture.h"
#include "platform/cp857.h"
#include "window/VWSQ.h"
#include "support/golden_screen.h"
#include "window/window_table.h"

namespace editor::testing {
namespace {

using support::MatchesGolden;

constexpr std::size_t kPage1Line1 = comout::PageOffset(1) + 80;
constexpr std::size_t kPage4Line23 = comout::PageOffset(4) + 23 * 80;

int ShownPage(const Interactive& run) {
  const std::string top = run.Row(1);
  const std::size_t at = top.find(". SAYFA ");
  return at == std::string::npos || at == 0 ? 0 : top[at - 1] - '0';
}

// The name, "bir" on page 1 line 1, then "dort" on line 23 of page 4 and
// Enter there: the save question.
void TypeAndAskToSave(Interactive& run) {
  run.pc.Type("SHOW");
  run.Press({kEnter});
  run.pc.Type("bir");
  run.Press({kUp});
  run.pc.Type("dort");
  run.Press({kEnter});
}

bool ShowsSummary(const Interactive& run) {
  for (int r = 1; r <= 7; ++r) {
    if (run.Row(r) != std::string(80, ' ') || run.pc.AttrAt(r, 1) != 0x07) return false;
  }
  return run.Row(13).rfind("Komutlar:", 0) == 0 && run.CursorRow() == 24;
}

TEST(SaveQuestion, OpensOnEnterInTheLastLineOfPage4) {
  Interactive run;
  TypeAndAskToSave(run);
  EXPECT_FALSE(run.Run());
  EXPECT_TRUE(MatchesGolden(run.pc.video, "save_question"));
}

TEST(SaveQuestion, EnterTakesThePreselectedEvetAndWritesTheProgram) {
  for (const auto& answer : {std::vector<std::string>{kEnter},
                             {kRight, kLeft, kEnter},
                             {"x", kUp, kDown, kLeft, kEnter}}) {
    Interactive run;
    TypeAndAskToSave(run);
    for (const std::string& k : answer) run.pc.Press(k);
    EXPECT_TRUE(run.Run());
    const std::string file = run.dir.Read("SHOW.COM");
    ASSERT_EQ(file.size(), comout::kComImageSize);
    EXPECT_EQ(file.substr(kPage1Line1, 4), "bir ");
    // Typed on page 4 and never copied back by a page change.
    EXPECT_EQ(file.substr(kPage4Line23, 5), "dort ");
    EXPECT_TRUE(ShowsSummary(run));
    EXPECT_EQ(run.pc.sounds, kSlideTones);
  }
}

TEST(SaveQuestion, HayirOrEscReturnsToPage1AndKeepsPage4AsLeft) {
  const struct {
    const char* what;
    std::vector<std::string> answer;
  } cases[] = {
      {"Right, Enter", {kRight, kEnter}},
      {"Esc", {kEsc}},
      {"Right, Esc", {kRight, kEsc}},
      {"Right, Left, Right, Enter", {kRight, kLeft, kRight, kEnter}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Interactive run;
    TypeAndAskToSave(run);
    for (const std::string& k : c.answer) run.pc.Press(k);
    EXPECT_FALSE(run.Run());
    EXPECT_EQ(ShownPage(run), 1);
    EXPECT_EQ(run.CursorRow(), 2);
    EXPECT_EQ(run.CursorCol(), 2);
    EXPECT_EQ(run.Row(2).substr(1, 3), "bir");
    EXPECT_EQ(run.pages.Page(4).Line(23), "dort");
    EXPECT_FALSE(run.dir.Exists("SHOW.COM"));

    Interactive back;
    TypeAndAskToSave(back);
    for (const std::string& k : c.answer) back.pc.Press(k);
    back.Press({kUp});
    EXPECT_FALSE(back.Run());
    EXPECT_EQ(ShownPage(back), 4);
    EXPECT_EQ(back.Row(24).substr(1, 4), "dort");
    EXPECT_EQ(back.CursorRow(), 24);
  }
}

// Left while " EVET " is selected, Right while " HAYIR " is, and keys the
// question does not know change nothing.
TEST(SaveQuestion, KeysThatChangeNoSelectionLeaveTheScreenAlone) {
  const auto screenAfter = [](std::initializer_list<std::string> keys) {
    Interactive run;
    TypeAndAskToSave(run);
    for (const std::string& k : keys) run.pc.Press(k);
    EXPECT_FALSE(run.Run());
    EXPECT_EQ(run.pc.sounds, kSlideTones);
    return run.pc.ScreenText() + support::RenderScreen(run.pc.video);
  };
  const std::string evet = screenAfter({});
  const std::string hayir = screenAfter({kRight});
  EXPECT_NE(evet, hayir);
  EXPECT_EQ(screenAfter({kLeft}), evet);
  EXPECT_EQ(screenAfter({"x", kUp, kDown, kF1, "\t"}), evet);
  EXPECT_EQ(screenAfter({kRight, kRight}), hayir);
  EXPECT_EQ(screenAfter({kRight, kLeft}), evet);
}

TEST(ExitQuestion, EvetShowsTheSummaryAndWritesNothing) {
  const struct {
    const char* what;
    std::vector<std::string> keys;
  } cases[] = {
      {"at the prompt", {"A", "B", kEsc, kEnter}},
      {"in the editor", {"A", kEnter, "m", "e", "t", "i", "n", kEsc, kEnter}},
      {"on page 3 after changing the selection", {"A", kEnter, kUp, kUp, kEsc, kRight, kLeft, kEnter}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Interactive run;
    for (const std::string& k : c.keys) run.pc.Press(k);
    EXPECT_TRUE(run.Run());
    EXPECT_TRUE(ShowsSummary(run));
    EXPECT_TRUE(std::filesystem::is_empty(run.dir.path()));
  }
}

// A save that fails says why, keeps the document, and after a key goes back
// to page 1 so that the user can try again once the cause is gone.
TEST(SaveQuestion, FailedSaveKeepsTheDocumentForAnotherTry) {
  struct Case {
    const char* what;
    std::function<void(Interactive&, Session&)> cause;
    std::function<void(Interactive&, Session&)> remedy;
    std::vector<std::string> answer;  // none when no question could be asked
    std::string message;
    int beeps;  // the failed window beeps before the writer does
  };
  namespace fs = std::filesystem;
  const Case cases[] = {
      {"the question's window cannot open",
       [](Interactive&, Session& s) {
         // With the editor's window, all fifteen windows are in use.
         for (int i = 0; i < 14; ++i) {
           int handle = 0;
           int err = 0;
           window::OpenWindow(s.tk, 1, 1, 1, 1, 1, 1, handle, err);
         }
       },
       [](Interactive&, Session& s) { window::WinClose(s.tk, 1); },
       {}, std::string("Dosya açılamıyor! ( 1 )"_cp), 2},
      {"the file cannot be created",
       [](Interactive& run, Session&) { fs::create_directory(run.dir.path() / "SHOW.COM"); },
       [](Interactive& run, Session&) { fs::remove(run.dir.path() / "SHOW.COM"); },
       {kEnter}, std::string("Dosya açılamıyor! ( 5 )"_cp), 1},
      {"a write fails",
       [](Interactive& run, Session&) { fs::create_symlink("/dev/full", run.dir.path() / "SHOW.COM"); },
       [](Interactive& run, Session&) {
         // The incomplete file is gone already.
         EXPECT_FALSE(fs::is_symlink(run.dir.path() / "SHOW.COM"));
       },
       {kEnter}, std::string("Dosya yazılamıyor! ( 8 )"_cp), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (std::string(c.what) == "a write fails" && !fs::exists("/dev/full")) continue;
    Interactive run;
    Session s(run.console, run.pages, run.workPage, run.credit);
    window::InitWindows(s.tk, 25, 80, s.fileError);
    s.outputName = "SHOW";
    c.cause(run, s);

    bool reported = false;
    run.pc.onPresent = [&](const platform::ScriptedPc& pc) {
      for (int r = 1; r <= 25 && !reported; ++r) {
        if (pc.ScreenRow(r).rfind(c.message, 0) != 0) continue;
        reported = true;
        EXPECT_EQ(pc.AttrAt(r, 1), 0x07);
        EXPECT_FALSE(fs::exists(run.dir.path() / "SHOW.COM") &&
                     fs::is_regular_file(run.dir.path() / "SHOW.COM"));
        c.remedy(run, s);
      }
    };
    run.pc.Type("bir");
    run.Press({kUp});
    run.pc.Type("dort");
    run.Press({kEnter});
    for (const std::string& k : c.answer) run.pc.Press(k);  // the save fails
    run.Press({"x"});     // the key that goes back to page 1, line 1
    EXPECT_THROW(RunSteps(s, Step::kStartEditor), platform::ScriptEnded);
    EXPECT_TRUE(reported);
    EXPECT_EQ(ShownPage(run), 1);
    EXPECT_EQ(run.CursorRow(), 2);
    EXPECT_EQ(s.fileError, 0);
    EXPECT_EQ(run.workPage.Line(1), "bir");
    EXPECT_EQ(run.pages.Page(4).Line(23), "dort");
    EXPECT_EQ(run.pc.sounds, std::vector<platform::Sound>(c.beeps, platform::Sound{}));

    run.pc.onPresent = nullptr;
    run.Press({kUp, kEnter, kEnter});
    EXPECT_NO_THROW(RunSteps(s, Step::kEditLine));
    const std::string file = run.dir.Read("SHOW.COM");
    ASSERT_EQ(file.size(), comout::kComImageSize);
    EXPECT_EQ(file.substr(kPage1Line1, 4), "bir ");
    EXPECT_EQ(file.substr(kPage4Line23, 5), "dort ");
  }
}

}  // namespace
}  // namespace editor::testing
