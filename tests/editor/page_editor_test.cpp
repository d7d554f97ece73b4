#include <gtest/gtest.h>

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

}  // namespace
}  // namespace editor::testing
