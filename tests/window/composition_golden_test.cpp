// Whole screens composed by WinRefresh, compared with readable fixtures.
#include <gtest/gtest.h>

#include <string>

#include "pc/cp857.h"
#include "support/golden_screen.h"
#include "support/scripted_pc.h"
#include "window/VWSQ.h"
#include "window/window_output.h"
#include "window/window_table.h"

namespace window {
namespace {

using support::MatchesGolden;

// This shadow byte recolours the covered cells and keeps their characters; another byte, such as
// B0h, replaces both character and colour.
constexpr std::string_view kColorShadow = "\xFF";

class Composition : public ::testing::Test {
 protected:
  void SetUp() override {
    int err = -2;
    InitWindows(tk, 25, 80, err);
    ASSERT_EQ(err, 0);
  }

  int Open(int top, int left, int bottom, int right) {
    int handle = 0;
    int err = -2;
    OpenWindow(tk, bottom - top + 1, right - left + 1, top, left, bottom, right, handle, err);
    EXPECT_EQ(err, 0);
    return handle;
  }

  // Fills the background with rows of digits so that kept characters show.
  void DigitBackground() {
    // InitWindows leaves scrolling on, and the loop below fills all 25 x 80 = 2000 cells; with
    // scrolling off, filling the last one cannot move the rows up.
    WinSetScrolling(tk, 0, 0);
    WinSetColor(tk, 0, 7, 1);
    // 80 is a multiple of 10, so each row starts with 0 and a digit tells its column.
    for (int i = 0; i < 25 * 80; ++i) WinPrint(tk, 0, std::string(1, char('0' + i % 10)));
  }

  // tk is built from pc, and members are constructed in declaration order, so pc must stay first.
  support::ScriptedPc pc;
  Toolkit tk{pc};
};

TEST_F(Composition, FramedTitledShadowedWindowOverText) {
  DigitBackground();
  const int h = Open(6, 20, 10, 49);
  WinSetFrame(tk, h, 2, 15, 1);
  WinSetTitle(tk, h, " Başlık "_cp, 14, 1);
  WinSetShadow(tk, h, kColorShadow, 8, 0);
  // The colour must be set before WinClear, which fills the buffer with the window's current
  // colours.
  WinSetColor(tk, h, 0, 7);
  WinClear(tk, h);
  WinLocate(tk, h, 2, 3);
  WinPrint(tk, h, "Merhaba dünya"_cp);
  WinSetCursorSize(tk, h, 3);
  WinRefresh(tk);
  EXPECT_TRUE(MatchesGolden(pc.video, "framed_window"));
}

TEST_F(Composition, TheFourFixedFrameStyles) {
  for (int style = 1; style <= 4; ++style) {
    // Windows of 14 columns start at 3, 22, 41 and 60. With a frame on both sides and a shadow
    // column, the first spans columns 2 to 18, so the next frame, at 21, stays clear of it.
    const int left = 3 + (style - 1) * 19;
    const int h = Open(4, left, 6, left + 13);
    WinSetFrame(tk, h, style, 15, 0);
    WinSetTitle(tk, h, "Stil " + std::to_string(style), 14, 0);
    // The last one has a character shadow, which replaces what lies beneath.
    WinSetShadow(tk, h, style == 4 ? "\xB0" : kColorShadow, 8, 0);
    WinPrint(tk, h, "abc");
  }
  WinRefresh(tk);
  EXPECT_TRUE(MatchesGolden(pc.video, "frame_styles"));
}

TEST_F(Composition, WindowsAtTheEdgesHaveNoFrameButKeepTitles) {
  DigitBackground();
  struct Place {
    int top, left, bottom, right;
  };
  // Top row (no frame, no title), left column (title only), 79 columns wide
  // (title only), 78 columns wide (frame without shadow).
  for (const Place p : {Place{1, 10, 3, 30}, Place{6, 1, 9, 20}, Place{13, 2, 15, 80},
                        Place{19, 2, 21, 79}}) {
    const int h = Open(p.top, p.left, p.bottom, p.right);
    WinSetFrame(tk, h, 1, 15, 0);
    WinSetTitle(tk, h, "Pencere", 14, 0);
    WinSetShadow(tk, h, kColorShadow, 8, 0);
    WinPrint(tk, h, "içerik"_cp);
  }
  WinRefresh(tk);
  EXPECT_TRUE(MatchesGolden(pc.video, "edge_windows"));
}

TEST_F(Composition, BoxAtColumn50WrapsItsShadowColumnToTheLeftEdge) {
  DigitBackground();
  const int h = Open(10, 1, 12, 30);
  WinSetFrame(tk, h, 2, 15, 4);
  // 80 bytes are given, 70 are stored and a window of 30 columns shows 28, so the U part stays off
  // the screen.
  WinSetTitle(tk, h, std::string(40, 'T') + std::string(40, 'U'), 14, 4);
  WinSetShadow(tk, h, kColorShadow, 8, 0);
  WinSetColor(tk, h, 15, 4);
  WinClear(tk, h);
  WinPrint(tk, h, "Sağ kenarda"_cp);
  // 30 columns from 50 on end at 79, the frame's right side takes column 80, and the shadow column
  // comes to 81, one past the screen.
  WinMove(tk, h, 10, 50);
  WinMove(tk, h, 10, 51);  // refused: it would leave no column to its right
  WinRefresh(tk);
  EXPECT_TRUE(MatchesGolden(pc.video, "box_at_column_50"));
}

TEST_F(Composition, OverlappingWindowsAfterToFrontAndClose) {
  const int a = Open(5, 10, 12, 40);
  WinSetFrame(tk, a, 1, 15, 1);
  WinSetTitle(tk, a, "Bir", 14, 1);
  WinSetShadow(tk, a, kColorShadow, 8, 0);
  WinSetColor(tk, a, 15, 1);
  WinClear(tk, a);
  WinPrint(tk, a, "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");
  WinSetCursorSize(tk, a, 3);
  // Shares rows 8 to 12 and columns 25 to 40 with window a, so raising a changes which text is
  // seen there.
  const int b = Open(8, 25, 16, 60);
  WinSetFrame(tk, b, 2, 15, 2);
  WinSetTitle(tk, b, "İki"_cp, 14, 2);
  WinSetShadow(tk, b, kColorShadow, 8, 0);
  WinSetColor(tk, b, 0, 2);
  WinClear(tk, b);
  WinPrint(tk, b, "BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB");

  WinRefresh(tk);
  EXPECT_TRUE(MatchesGolden(pc.video, "overlap_opened"));

  WinToFront(tk, a);
  WinRefresh(tk);
  EXPECT_TRUE(MatchesGolden(pc.video, "overlap_raised"));

  WinClose(tk, a);
  const pc::VideoMemory beforeRefresh = pc.video;
  EXPECT_TRUE(MatchesGolden(beforeRefresh, "overlap_raised")) << "shown until the next refresh";
  WinRefresh(tk);
  EXPECT_TRUE(MatchesGolden(pc.video, "overlap_closed"));
}

}  // namespace
}  // namespace window
