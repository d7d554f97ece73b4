#include <gtest/gtest.h>

#include <functional>

#include "app/interactive.h"
#include "comout/com_image.h"
#include "editor/session.h"
#include "interactive_fixture.h"
#include "pc/cp857.h"
#include "support/golden_screen.h"
#include "window/VWSQ.h"
#include "window/window_table.h"

namespace editor::testing {
namespace {

using support::MatchesGolden;

constexpr std::size_t kPage1Line1 = comout::PageOffset(1) + 80;
constexpr std::size_t kPage4Line23 = comout::PageOffset(4) + 23 * 80;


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
  EXPECT_EQ(run.Row(17).substr(33, 15), " YAZILSIN MI ? ");
  EXPECT_EQ(run.Row(19).substr(40, 7), " HAYIR ");
  EXPECT_EQ(run.pc.AttrAt(19, 41), 0x47);  // not selected
  EXPECT_EQ(run.pc.AttrAt(16, 31), 0x40);  // the double frame, black on red
  EXPECT_EQ(run.Row(16).substr(30, 1), "\xC9");
}

TEST(SaveQuestion, EnterTakesThePreselectedEvetAndWritesTheProgram) {
  for (const auto& answer : {std::vector<std::string>{kEnter},
                             {kRight, kLeft, kEnter},
                             {"x", kUp, kDown, kLeft, kEnter}}) {
    Interactive run;
    TypeAndAskToSave(run);
    for (const std::string& k : answer) run.pc.Press(k);
    EXPECT_TRUE(run.Run());
    const std::string file = run.Read("SHOW.COM");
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
    EXPECT_EQ(run.ShownPage(), 1);
    EXPECT_EQ(run.CursorRow(), 2);
    EXPECT_EQ(run.CursorCol(), 2);
    EXPECT_EQ(run.Row(2).substr(1, 3), "bir");
    EXPECT_EQ(run.pages.Page(4).Line(23), "dort");
    EXPECT_FALSE(run.Exists("SHOW.COM"));

    Interactive back;
    TypeAndAskToSave(back);
    for (const std::string& k : c.answer) back.pc.Press(k);
    back.Press({kUp});
    EXPECT_FALSE(back.Run());
    EXPECT_EQ(back.ShownPage(), 4);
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

// Opens 1 x 1 windows until all fifteen handles are in use.
void FillWindowTable(Session& s) {
  for (;;) {
    int handle = 0;
    int err = 0;
    window::OpenWindow(s.tk, 1, 1, 1, 1, 1, 1, handle, err);
    if (err != 0) return;
  }
}

// A save that fails closes the question, says why in a box in the middle of
// the screen with a request for a key, keeps the document, and after the key
// goes back to page 1 so that the user can try again once the cause is gone.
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
      // No window for the question, nor for the box: the console shows the
      // message in the box's place.
      {"the question's window cannot open",
       [](Interactive&, Session& s) {
         // With the editor's window, all fifteen windows are in use.
         for (int i = 0; i < 14; ++i) {
           int handle = 0;
           int err = 0;
           window::OpenWindow(s.tk, 1, 1, 1, 1, 1, 1, handle, err);
         }
       },
       [](Interactive&, Session& s) { window::WinClose(s.tk, 1); }, {},
       std::string("Dosya açılamıyor! ( 1 )"_cp), 2},
      {"the file cannot be created",
       [](Interactive& run, Session&) { fs::create_directory(run.dir / "SHOW.COM"); },
       [](Interactive& run, Session&) { fs::remove(run.dir / "SHOW.COM"); },
       {kEnter}, std::string("Dosya açılamıyor! ( 5 )"_cp), 1},
      // The program of that name, written before, stays as it was.
      {"the disk is full",
       [](Interactive& run, Session&) {
         ASSERT_TRUE(support::WriteFile(run.dir / "SHOW.COM", "the old program"));
         run.pc.disk.Inject(support::Fault::kDiskFull, 4000);
       },
       [](Interactive& run, Session&) { run.pc.disk.Inject(support::Fault::kNone); }, {kEnter},
       std::string("Dosya yazılamıyor! ( 8 )"_cp), 1},
  };
  const std::string pressAKey("Devam etmek için bir tuşa basın."_cp);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Interactive run;
    Session s(run.pc, run.pages, run.workPage, run.credit);
    window::InitWindows(s.tk, 25, 80, s.fileError);
    s.outputName = "SHOW";
    c.cause(run, s);

    bool reported = false;
    run.pc.onPresent = [&](const support::ScriptedPc& pc) {
      const std::size_t at = pc.ScreenRow(12).find(c.message);
      if (reported || at == std::string::npos) return;
      reported = true;
      // Centred in the 40 columns from column 21, white on red, the request
      // for a key two rows lower, the question gone.
      EXPECT_EQ(at, 20 + (40 - c.message.size()) / 2);
      EXPECT_EQ(pc.AttrAt(12, static_cast<int>(at) + 1), 0x4F);
      EXPECT_NE(pc.ScreenRow(14).find(pressAKey), std::string::npos);
      EXPECT_EQ(pc.ScreenText().find(" YAZILSIN MI ? "), std::string::npos);
      if (fs::is_regular_file(run.dir / "SHOW.COM")) {
        EXPECT_EQ(run.Read("SHOW.COM"), "the old program") << "no incomplete program is left";
      }
      c.remedy(run, s);
    };
    run.pc.Type("bir");
    run.Press({kUp});
    run.pc.Type("dort");
    run.Press({kEnter});
    for (const std::string& k : c.answer) run.pc.Press(k);  // the save fails
    run.Press({"x"});     // the key that goes back to page 1, line 1
    EXPECT_THROW(app::RunSteps(s, run.host, Step::kStartEditor), support::ScriptEnded);
    EXPECT_TRUE(reported);
    EXPECT_EQ(run.ShownPage(), 1);
    EXPECT_EQ(run.CursorRow(), 2);
    EXPECT_EQ(run.pc.ScreenText().find(pressAKey), std::string::npos) << "the box is gone";
    EXPECT_EQ(run.workPage.Line(1), "bir");
    EXPECT_EQ(run.pages.Page(4).Line(23), "dort");
    EXPECT_EQ(run.pc.sounds, std::vector<support::Sound>(c.beeps, support::Sound{}));

    run.pc.onPresent = nullptr;
    run.Press({kUp, kEnter, kEnter});
    EXPECT_EQ(app::RunSteps(s, run.host, Step::kEditLine), shell::Outcome::Summary("SHOW.COM"));
    const std::string file = run.Read("SHOW.COM");
    ASSERT_EQ(file.size(), comout::kComImageSize);
    EXPECT_EQ(file.substr(kPage1Line1, 4), "bir ");
    EXPECT_EQ(file.substr(kPage4Line23, 5), "dort ");
  }
}

// With no window free the exit question draws nothing, neither over the
// title screen nor over the whole screen, and its keys still work.
TEST(ExitQuestion, WithoutAFreeWindowNothingIsDrawnAndTheKeysWork) {
  for (const bool leave : {false, true}) {
    SCOPED_TRACE(leave ? "EVET" : "HAYIR");
    Interactive run;
    Session s(run.pc, run.pages, run.workPage, run.credit);
    ASSERT_EQ(editor::TitleScreen(s), Step::kPromptLoop);
    FillWindowTable(s);
    run.pc.Type("ab");
    run.Press({kEsc});
    std::string screenAtQuestion;
    run.pc.onPresent = [&](const support::ScriptedPc& pc) {
      if (screenAtQuestion.empty() && s.exitReturn == ExitReturn::kPrompt) screenAtQuestion = pc.ScreenText();
    };
    if (leave) {
      run.Press({kEnter});
      EXPECT_EQ(app::RunSteps(s, run.host, Step::kPromptLoop), shell::Outcome::Summary());
    } else {
      run.Press({kRight, kEnter});
      run.pc.Press(kEnd);
      run.pc.Type("c");
      EXPECT_THROW(app::RunSteps(s, run.host, Step::kPromptLoop), support::ScriptEnded);
      EXPECT_EQ(s.outputName, "abc");
    }
    ASSERT_FALSE(screenAtQuestion.empty());
    EXPECT_EQ(screenAtQuestion.find("DOS'a"), std::string::npos);
    EXPECT_EQ(screenAtQuestion.find(" EVET "), std::string::npos);
    EXPECT_EQ(screenAtQuestion.substr(0, 80), std::string(80, ' ')) << "row 1 stays blank";
  }
}

// Without the editor's window there is no field to type in: the keys that
// end a line still move around the pages and ask the questions.
TEST(PageEditor, WithoutItsWindowTheEndingKeysStillWork) {
  Interactive run;
  Session s(run.pc, run.pages, run.workPage, run.credit);
  window::InitWindows(s.tk, 25, 80, s.fileError);
  FillWindowTable(s);
  run.Press({"x", kUp, kDown, kEnter, "y", kEsc, kEnter});
  EXPECT_EQ(app::RunSteps(s, run.host, Step::kStartEditor), shell::Outcome::Summary());
  EXPECT_EQ(s.editor.page, 1);
  EXPECT_EQ(s.editor.line, 2);
  EXPECT_EQ(run.workPage.Line(1), "");
}

}  // namespace
}  // namespace editor::testing
