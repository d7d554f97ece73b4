#include <gtest/gtest.h>

#include "comout/com_image.h"
#include "interactive_fixture.h"
#include "pc/cp857.h"
#include "support/golden_screen.h"

namespace editor::testing {
namespace {

using support::MatchesGolden;

// The text of a line as the editor shows it, trailing blanks dropped.
std::string ShownLine(const Interactive& run, int line) {
  std::string text = run.Row(line + 1).substr(1, 78);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

void OpenEditor(Interactive& run) {
  run.pc.Type("SHOW");
  run.Press({kEnter});
}

TEST(PageEditor, FirstPageIsEmptyWithTheCursorOnLine1) {
  Interactive run;
  OpenEditor(run);
  EXPECT_FALSE(run.Run());
  EXPECT_TRUE(MatchesGolden(run.pc.video, "editor_page1"));
  // The page title on the top edge from column 3, light grey on red; the
  // text area white on cyan; the cursor on line 1, column 1.
  EXPECT_EQ(run.Row(1).substr(2, 11), "  1. SAYFA ");
  EXPECT_EQ(run.pc.AttrAt(1, 3), 0x47);
  EXPECT_EQ(run.pc.AttrAt(2, 2), 0x3F);
  EXPECT_EQ(run.pc.AttrAt(1, 1), 0x31);  // the frame: blue on cyan
  EXPECT_EQ(run.CursorRow(), 2);
  EXPECT_EQ(run.CursorCol(), 2);
}

// A character the keyboard gives that code page 857 lacks (an em dash) is
// refused with the low tone of a refused name, in the name field and on a
// page alike, and nothing is typed.
TEST(PageEditor, ACharacterCp857LacksIsRefusedWithTheLowTone) {
  Interactive run;
  run.pc.Type("SH");
  run.Press({std::string(pc::kUnplaceableKey)});
  run.pc.Type("OW");
  run.Press({kEnter});
  run.pc.Type("a");
  run.Press({std::string(pc::kUnplaceableKey)});
  run.pc.Type("b");
  EXPECT_FALSE(run.Run());
  EXPECT_EQ(ShownLine(run, 1), "ab");
  const support::Sound low{pc::kRefusalHz, pc::kRefusalTicks};
  std::vector<support::Sound> expected = kSlideTones;
  expected.push_back(low);
  expected.push_back(low);
  EXPECT_EQ(run.pc.sounds, expected);
}

struct Line {
  int page;  // 0 for the working page
  int line;
  std::string text;
};

// Moves around the ring of pages; each case checks the page and line the
// cursor ends on, the text shown there, and where the document holds each
// typed line (a page's own lines, or the working page while it is shown).
TEST(PageEditor, PageRingTurnsBothWaysAndCopiesThePages) {
  struct Case {
    const char* what;
    std::vector<std::string> keys;
    int page;
    int line;
    std::vector<Line> document;
  };
  auto repeat = [](const std::string& key, int n) { return std::vector<std::string>(n, key); };
  auto join = [](std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> keys;
    for (const auto& p : parts) keys.insert(keys.end(), p.begin(), p.end());
    return keys;
  };
  const Case cases[] = {
      {"Up on line 1 of page 1 turns to line 23 of page 4", {"a", kUp}, 4, 23, {{1, 1, "a"}}},
      {"and Down on line 23 of page 4 back to line 1 of page 1",
       {"a", kUp, "d", kDown}, 1, 1, {{4, 23, "d"}, {0, 1, "a"}}},
      {"Enter on line 23 of page 1 turns to page 2",
       join({{"a"}, repeat(kEnter, 23)}), 2, 1, {{1, 1, "a"}}},
      {"Down on line 23 of page 2 turns to page 3",
       join({repeat(kEnter, 23), {"b"}, repeat(kDown, 23)}), 3, 1, {{2, 1, "b"}}},
      {"Enter on line 23 of page 3 turns to page 4",
       join({repeat(kEnter, 46), {"c"}, repeat(kEnter, 23)}), 4, 1, {{3, 1, "c"}}},
      {"Up on line 1 of page 3 turns back to line 23 of page 2",
       join({repeat(kEnter, 45), {"b"}, repeat(kDown, 1), {"c", kUp}}), 2, 23,
       {{3, 1, "c"}, {0, 23, "b"}}},
      {"page 2, to page 3 and back, shows page 2's text",
       join({repeat(kEnter, 23), {"t"}, repeat(kEnter, 23), {kUp}}), 2, 23,
       {{0, 1, "t"}, {3, 1, ""}}},
      {"all the way round backwards", join({{"p"}, repeat(kUp, 4 * 23)}), 1, 1,
       {{0, 1, "p"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Interactive run;
    OpenEditor(run);
    for (const std::string& k : c.keys) run.pc.Press(k);
    EXPECT_FALSE(run.Run());
    EXPECT_EQ(run.ShownPage(), c.page);
    EXPECT_EQ(run.CursorRow(), c.line + 1);
    for (const Line& l : c.document) {
      if (l.page == 0) {
        EXPECT_EQ(run.workPage.Line(l.line), l.text) << "working page line " << l.line;
        EXPECT_EQ(ShownLine(run, l.line), l.text) << "shown line " << l.line;
      } else {
        EXPECT_EQ(run.pages.Page(l.page).Line(l.line), l.text)
            << "page " << l.page << " line " << l.line;
      }
    }
  }
}

// Whatever key leaves a line, its text stays.
TEST(PageEditor, TextStaysWhateverKeyLeavesTheLine) {
  const struct {
    const char* what;
    std::vector<std::string> keys;
    int line;
  } cases[] = {
      {"Up", {kUp}, 1}, {"Down", {kDown}, 3}, {"Enter", {kEnter}, 3},
      {"Esc and HAYIR", {kEsc, kRight, kEnter}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Interactive run;
    OpenEditor(run);
    run.Press({kDown});
    run.pc.Type("metin");
    for (const std::string& k : c.keys) run.pc.Press(k);
    EXPECT_FALSE(run.Run());
    EXPECT_EQ(run.workPage.Line(2), "metin");
    EXPECT_EQ(ShownLine(run, 2), "metin");
    EXPECT_EQ(run.ShownPage(), 1);
    EXPECT_EQ(run.CursorRow(), c.line + 1);
  }
}

TEST(PageEditor, ExitQuestionHayirGoesOnEditingTheSameLine) {
  Interactive run;
  OpenEditor(run);
  run.PressTimes(kUp, 1 + 23 + 11);  // page 4 line 23, page 3 line 23, then line 12
  run.Press({kEsc});
  EXPECT_FALSE(run.Run());
  EXPECT_TRUE(MatchesGolden(run.pc.video, "exit_question_editor"));
  // The question from window column 3 on row 17, " EVET " selected (black
  // on light grey) on row 19.
  EXPECT_EQ(run.Row(17).substr(33, 15), std::string(" DOS'a çıkış ? "_cp));
  EXPECT_EQ(run.pc.AttrAt(17, 34), 0x47);
  EXPECT_EQ(run.Row(19).substr(32, 6), " EVET ");
  EXPECT_EQ(run.pc.AttrAt(19, 33), 0x70);
  EXPECT_EQ(run.pc.AttrAt(19, 41), 0x47);

  for (const auto& answer : {std::vector<std::string>{kRight, kEnter}, {kEsc}}) {
    Interactive back;
    OpenEditor(back);
    back.PressTimes(kUp, 1 + 23 + 11);
    back.Press({kEsc});
    for (const std::string& k : answer) back.pc.Press(k);
    back.pc.Type("z");
    EXPECT_FALSE(back.Run());
    EXPECT_EQ(back.ShownPage(), 3);
    EXPECT_EQ(back.workPage.Line(12), "z");
    EXPECT_EQ(back.Row(17).find("DOS'a"), std::string::npos);
    EXPECT_EQ(back.CursorRow(), 13);
    EXPECT_EQ(back.CursorCol(), 3);
  }
}

TEST(PageEditor, LineHoldsAtMost79Characters) {
  Interactive run;
  OpenEditor(run);
  std::string typed;
  for (int i = 0; i < 85; ++i) typed += static_cast<char>('a' + i % 26);
  run.pc.Type(typed);
  run.Press({kDown});
  EXPECT_FALSE(run.Run());
  EXPECT_EQ(run.workPage.Line(1), typed.substr(0, 79));
  // The view has panned back to the line's start.
  EXPECT_EQ(ShownLine(run, 1), typed.substr(0, 78));
}

// Alt and a code's digits type the byte of code page 857 that a Linux
// keyboard lacks, on a page as any typed character, and the program written
// holds it; the name prompt refuses what it refuses of any typing.
TEST(PageEditor, AltCodesTypeTheBytesALinuxKeyboardLacks) {
  const auto alt = [](Interactive& run, std::string_view code) {
    for (const char digit : code) run.Press({pc::AltKeypadKey(digit - '0')});
  };
  Interactive run;
  run.pc.Type("A");
  alt(run, "46");  // "."
  run.Press({kEnter});
  run.pc.Type("SHOW");
  run.Press({kEnter});
  alt(run, "196");
  run.pc.Type("a");
  alt(run, "219");
  run.pc.Type("b");
  run.Press({kUp, kEnter, kEnter});
  ASSERT_TRUE(run.Run());
  std::vector<support::Sound> expected = kSlideTones;
  expected.push_back({pc::kRefusalHz, pc::kRefusalTicks});
  EXPECT_EQ(run.pc.sounds, expected) << "the name A. refused";
  EXPECT_EQ(run.Read("SHOW.COM").substr(comout::PageOffset(1) + comout::kRowWidth, 5), "\xC4" "a\xDB" "b ");
}

// Alt+U takes back the last change, Alt+E does it again: a run of typing
// is one change, a run of deleting another, and a key that changes nothing
// (a move, Insert) ends a run. The cursor goes where the change ends;
// with nothing to take back or do again, the low tone.
TEST(PageEditor, UndoAndRedoTakeWholeRunsOfTyping) {
  const struct {
    const char* name;
    std::vector<std::string> keys;
    std::string line;
    int column;  // of the cursor, from 0
    int refusals = 0;
  } cases[] = {
      {"a run of typing", {"a", "b", "c", kAltU}, "", 0},
      {"and again", {"a", "b", "c", kAltU, kAltE}, "abc", 3},
      {"a run of deleting", {"a", "b", "c", "\b", "\b", kAltU}, "abc", 3},
      {"both", {"a", "b", "c", "\b", "\b", kAltU, kAltU}, "", 0},
      {"Insert ends a run", {"a", "b", kIns, "c", "d", kAltU}, "ab", 2},
      {"a move ends a run", {"a", "b", kLeft, "x", kAltU}, "ab", 2},
      {"inserted in the middle", {"a", "d", kLeft, kIns, "b", "c", kAltU, kAltE}, "abcd", 3},
      {"taken out of the middle", {"a", "b", "c", kLeft, kLeft, kDel, kAltU}, "abc", 2},
      {"a change drops what could be done again", {"a", kAltU, "b", kAltE}, "b", 1, 1},
      {"nothing to take back", {kAltU}, "", 0, 1},
      {"nothing to do again, the cursor where it was", {"a", "b", kLeft, kAltE}, "ab", 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Interactive run;
    OpenEditor(run);
    for (const std::string& k : c.keys) run.pc.Press(k);
    EXPECT_FALSE(run.Run());
    EXPECT_EQ(ShownLine(run, 1), c.line);
    EXPECT_EQ(run.CursorRow(), 2);
    EXPECT_EQ(run.CursorCol(), 2 + c.column);
    std::vector<support::Sound> expected = kSlideTones;
    expected.insert(expected.end(), c.refusals, {pc::kRefusalHz, pc::kRefusalTicks});
    EXPECT_EQ(run.pc.sounds, expected);
  }
}

// A change on another page turns to that page, on the line of the change;
// the page left keeps what it holds.
TEST(PageEditor, UndoAndRedoTurnToThePageOfTheChange) {
  Interactive run;
  OpenEditor(run);
  run.PressTimes(kDown, 4);
  run.pc.Type("merhaba");
  run.PressTimes(kDown, 19);  // page 2, line 1
  run.pc.Type("iki");
  run.Press({kDown, kAltU, kAltU});
  EXPECT_FALSE(run.Run());
  EXPECT_EQ(run.ShownPage(), 1);
  EXPECT_EQ(ShownLine(run, 5), "");
  EXPECT_EQ(run.CursorRow(), 6);
  EXPECT_EQ(run.CursorCol(), 2);
  EXPECT_EQ(run.pages.Page(2).Line(1), "");

  Interactive again;
  OpenEditor(again);
  again.PressTimes(kDown, 4);
  again.pc.Type("merhaba");
  again.PressTimes(kDown, 19);
  again.Press({kAltU, kAltE});
  EXPECT_FALSE(again.Run());
  EXPECT_EQ(again.ShownPage(), 1);
  EXPECT_EQ(ShownLine(again, 5), "merhaba");
  EXPECT_EQ(again.CursorRow(), 6);
  EXPECT_EQ(again.CursorCol(), 2 + 7);
}

// The last 1000 changes can be taken back; the one before them is gone.
TEST(PageEditor, UndoReachesBackAThousandChanges) {
  constexpr int kChanges = 1001;
  Interactive run;
  OpenEditor(run);
  // Typing and deleting by turns: every key one change, every other a
  // letter of its own.
  for (int i = 0; i < kChanges; ++i) {
    run.pc.Press(i % 2 == 0 ? std::string(1, static_cast<char>('A' + i / 2 % 26)) : "\b");
  }
  run.PressTimes(kAltU, kChanges);
  EXPECT_FALSE(run.Run());
  EXPECT_EQ(ShownLine(run, 1), "A");
  std::vector<support::Sound> expected = kSlideTones;
  expected.push_back({pc::kRefusalHz, pc::kRefusalTicks});
  EXPECT_EQ(run.pc.sounds, expected);
}

}  // namespace
}  // namespace editor::testing
