// The window table: initialisation, opening and closing, stacking, moving,
// frame and shadow conditions, the cursor of WinRefresh, getters and setters.
#include "window/window_table.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scripted_pc.h"
#include "window/VWSQ.h"
#include "window/window_output.h"

namespace window {
namespace {

// One screen size with the code wanted from each entry point. Where WinMemNeeded refuses the size,
// InitWindows gives -1 in place of WinInit's own 1 or 3.
struct SizeCase {
  int rows, cols;
  int initErr;         // WinInit
  int initWindowsErr;  // InitWindows
};

TEST(WinInit, CodesForEverySize) {
  const SizeCase cases[] = {
      {25, 80, 0, 0},
      {1, 1, 0, 0},
      {0, 80, 1, -1},
      {25, 0, 1, -1},
      {256, 80, 1, -1},
      {25, -3, 1, -1},
      {184, 178, 0, 0},   // 65504 bytes: the largest WinMemNeeded allows
      {180, 182, 0, -1},  // 65520 bytes: fits WinInit, refused by WinMemNeeded
      {181, 181, 3, -1},  // 65522 bytes + 15 overflows 16 bits
      {255, 255, 3, -1},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.cols));
    support::ScriptedPc pc;
    Toolkit direct{pc};
    int err = -2;
    WinInit(direct, c.rows, c.cols, err);
    EXPECT_EQ(err, c.initErr);
    // A refused size must leave slot 0 free and the stacking order empty; success enters handle 0,
    // the screen window, at the bottom of the order.
    EXPECT_EQ(direct.inUse[0], c.initErr == 0 ? 1 : 0);
    EXPECT_EQ(direct.stackingOrder[0], c.initErr == 0 ? 0 : kEmptySlot);

    // A second Toolkit is needed because the first may already hold an initialised table.
    Toolkit viaEntry{pc};
    err = -2;
    InitWindows(viaEntry, c.rows, c.cols, err);
    EXPECT_EQ(err, c.initWindowsErr);
  }
}

TEST(WinMemNeeded, BytesAndRefusals) {
  struct Case {
    int rows, cols;
    std::int32_t bytes;
    int fail;
  };
  // An accepted size needs two bytes a cell plus 16: 25 x 80 x 2 + 16 = 4016. For 184 x 178 that
  // makes 65520; for 180 x 182 it would be 65536, one more than 16 bits can hold, hence the
  // refusal.
  const Case cases[] = {
      {25, 80, 4016, 0}, {1, 1, 18, 0},    {184, 178, 65520, 0}, {180, 182, -7, -1},
      {0, 10, -7, -1},   {10, 256, -7, -1}, {-1, 10, -7, -1},
  };
  for (const Case& c : cases) {
    std::int32_t bytes = -7;
    int fail = 99;
    WinMemNeeded(c.rows, c.cols, bytes, fail);
    EXPECT_EQ(fail, c.fail) << c.rows << " x " << c.cols;
    // On refusal nothing is required of bytes, so it is compared only for accepted sizes.
    if (c.fail == 0) {
      EXPECT_EQ(bytes, c.bytes) << c.rows << " x " << c.cols;
    }
  }
}

TEST(WinInit, ClearsTheBackgroundAndSetsUpTheScreenWindow) {
  support::ScriptedPc pc;
  Toolkit tk{pc};
  int err = -2;
  InitWindows(tk, 25, 80, err);
  ASSERT_EQ(err, 0);
  const WindowRecord& s = tk.windowTable[0];
  EXPECT_EQ(s.buffer.size(), 2000u);
  // ASSERT stops at the first wrong cell instead of reporting up to 2000 of them. Attribute 07h is
  // light grey on black.
  for (const Cell& c : s.buffer) ASSERT_EQ(c, (Cell{' ', 7}));
  int flag = 0;
  WinGetScrolling(tk, 0, flag);
  // Flags that are on read back as -1, not 1.
  EXPECT_EQ(flag, -1);
  int rows = 0, cols = 0;
  WinGetViewSize(tk, 0, rows, cols);
  EXPECT_EQ(rows, 25);
  EXPECT_EQ(cols, 80);
  int top = -1;
  WinGetTop(tk, top);
  EXPECT_EQ(top, 0);
}

TEST(WinInit, VideoSegmentAndStatusPortFollowTheCrtPort) {
  struct Case {
    std::uint16_t crtPort, segment, statusPort;
  };
  // The status port lies 6 above the CRT port: 3D4h + 6 = 3DAh and 3B4h + 6 = 3BAh. A new Toolkit
  // starts with 3DAh, so the second row shows that WinInit really changes it.
  for (const Case c : {Case{0x3D4, 0xB800, 0x3DA}, Case{0x3B4, 0xB000, 0x3BA}}) {
    support::ScriptedPc pc;
    pc.bios.crtPort = c.crtPort;
    Toolkit tk{pc};
    EXPECT_EQ(tk.crtStatusPort, 0x3DA);
    int err = -2;
    WinInit(tk, 25, 80, err);
    EXPECT_EQ(tk.videoSegment, c.segment);
    EXPECT_EQ(tk.crtStatusPort, c.statusPort);
  }
}

// CellHeight shows in the cursor shape WinShutdown restores (start line
// CellHeight - 2) and in the bound of WinSetCursorSize.
TEST(WinInit, CellHeightFromTheVideoBiosAndTheBiosData) {
  struct Case {
    const char* name;
    bool hasEga;
    std::uint16_t crtPort;
    std::uint8_t modelByte, videoControl, charHeight;
    int height;
  };
  // Without an EGA the BIOS character height of 16 is ignored: the height is 8, or 14 on the mono
  // port and on models 9Ah and 2Dh. With an EGA, bit 0 of videoControl decides: clear (60h) gives
  // 8, set (61h, 01h) takes charHeight.
  const Case cases[] = {
      {"CGA", false, 0x3D4, 0xFC, 0x60, 16, 8},
      {"MDA", false, 0x3B4, 0xFC, 0x60, 16, 14},
      {"model 9A", false, 0x3D4, 0x9A, 0x60, 16, 14},
      {"model 2D", false, 0x3D4, 0x2D, 0x60, 16, 14},
      {"VGA emulating CGA cursors", true, 0x3D4, 0xFC, 0x60, 16, 8},
      {"VGA without emulation", true, 0x3D4, 0xFC, 0x61, 16, 16},
      {"EGA without emulation", true, 0x3D4, 0xFC, 0x01, 14, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::ScriptedPc pc;
    pc.videoBios.hasEga = c.hasEga;
    pc.bios.crtPort = c.crtPort;
    pc.bios.modelByte = c.modelByte;
    pc.bios.videoControl = c.videoControl;
    pc.bios.charHeight = c.charHeight;
    Toolkit tk{pc};
    int err = -2;
    WinInit(tk, 25, 80, err);
    // Asking for more lines than a cell has is cut to the cell height, so reading the size back
    // reveals that height. This must come before WinShutdown, which closes the window the getter
    // reads.
    WinSetCursorSize(tk, 0, 255);
    int lines = 0;
    WinGetCursorSize(tk, 0, lines);
    EXPECT_EQ(lines, c.height);
    WinShutdown(tk);
    EXPECT_EQ(pc.video.cursor.startLine, c.height - 2);
    EXPECT_EQ(pc.video.cursor.endLine, c.height - 1);
  }
}

// Before WinInit all sixteen slots are free but there are only fifteen
// handles: the sixteenth open is refused like any open beyond fifteen.
TEST(WinOpen, WithoutInitTheSixteenthOpenIsRefused) {
  support::ScriptedPc pc;
  Toolkit tk{pc};
  int handle = -1;
  int err = -2;
  for (int i = 1; i <= 15; ++i) {
    // Handles count from 1 even while slot 0 is free, since 0 is kept for the screen window.
    WinOpen(tk, 1, 10, 1, 1, 1, 10, handle, err);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(handle, i);
  }
  handle = -1;
  WinOpen(tk, 1, 10, 1, 1, 1, 10, handle, err);
  EXPECT_EQ(err, 1);
  EXPECT_EQ(handle, -1);
  // The fifteen windows fill places 0 to 14 of the stacking order, so the last place must still be
  // empty.
  EXPECT_EQ(tk.stackingOrder[15], kEmptySlot);
}

class Table : public ::testing::Test {
 protected:
  void SetUp() override {
    int err = -2;
    InitWindows(tk, 25, 80, err);
    ASSERT_EQ(err, 0);
  }

  // Zero for rows or cols means a buffer of the viewport's own size: Open(10, 1, 12, 30) gets 3 x
  // 30 cells. Other values make a buffer that is larger or smaller than what is shown.
  int Open(int top, int left, int bottom, int right, int rows = 0, int cols = 0) {
    int handle = -1;
    int err = -2;
    OpenWindow(tk, rows ? rows : bottom - top + 1, cols ? cols : right - left + 1, top, left,
               bottom, right, handle, err);
    EXPECT_EQ(err, 0);
    return handle;
  }

  // Lists the open handles from bottom to top. The order is packed from the start, so the first
  // empty slot ends it.
  std::vector<int> Order() const {
    std::vector<int> out;
    for (const std::uint8_t s : tk.stackingOrder) {
      if (s == kEmptySlot) break;
      out.push_back(s);
    }
    return out;
  }

  int Top() const {
    int top = -1;
    WinGetTop(tk, top);
    return top;
  }

  support::ScriptedPc pc;
  Toolkit tk{pc};
};

TEST_F(Table, OpenRefusesBadValuesWithoutTakingASlot) {
  struct Case {
    int rows, cols, top, left, bottom, right, err;
  };
  // Code 2 covers sizes and coordinates outside 1 to 255 as well as a right or bottom edge before
  // the left or top one. Code 4 is a buffer too large to allocate, 181 x 181. The last row shows
  // that a viewport of a single cell is allowed.
  const Case cases[] = {
      {0, 10, 1, 1, 5, 10, 2},   {5, 256, 1, 1, 5, 10, 2}, {5, 10, 0, 1, 5, 10, 2},
      {5, 10, 1, -1, 5, 10, 2},  {5, 10, 1, 1, 256, 10, 2}, {5, 10, 1, 1, 5, 0, 2},
      {5, 10, 2, 5, 5, 4, 2},    {5, 10, 6, 5, 5, 9, 2},   {181, 181, 1, 1, 5, 10, 4},
      {5, 10, 3, 3, 3, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.rows << "," << c.cols << "," << c.top << ","
                                      << c.left << "," << c.bottom << "," << c.right);
    int handle = -1;
    int err = -2;
    WinOpen(tk, c.rows, c.cols, c.top, c.left, c.bottom, c.right, handle, err);
    EXPECT_EQ(err, c.err);
    EXPECT_EQ(handle, 1) << "the handle is chosen before the values are checked";
    EXPECT_EQ(Order(), (c.err == 0 ? std::vector<int>{0, 1} : std::vector<int>{0}));
    EXPECT_EQ(tk.inUse[1], c.err == 0 ? 1 : 0);
    // Frees handle 1 so that the next row can expect it again; after a refused row there is no
    // such window and nothing happens.
    WinClose(tk, 1);
  }
}

TEST_F(Table, OpenWindowRefusesSizesWinMemNeededRefuses) {
  int handle = -1;
  int err = -2;
  OpenWindow(tk, 180, 182, 1, 1, 5, 10, handle, err);
  // OpenWindow gives up at the size check, before a handle is chosen, whereas WinOpen sets the
  // handle even when it then refuses the values.
  EXPECT_EQ(err, -1);
  EXPECT_EQ(handle, -1) << "nothing is opened";
  EXPECT_EQ(Order(), std::vector<int>{0});
}

TEST_F(Table, FifteenWindowsAtMost) {
  for (int i = 1; i <= 15; ++i) EXPECT_EQ(Open(i, 1, i, 10), i);
  int handle = -1;
  int err = -2;
  WinOpen(tk, 1, 10, 1, 1, 1, 10, handle, err);
  EXPECT_EQ(err, 1);
  // Fifteen opened windows plus the screen window.
  EXPECT_EQ(Order().size(), 16u);
}

TEST_F(Table, HandlesAreReusedLowestFirstAndTheNewWindowIsOnTop) {
  Open(1, 1, 2, 2);
  Open(1, 1, 2, 2);
  Open(1, 1, 2, 2);
  WinClose(tk, 2);
  EXPECT_EQ(Order(), (std::vector<int>{0, 1, 3}));
  // The lowest free handle is taken, but the window goes to the end of the order, so a handle's
  // number says nothing about its place in the stack.
  EXPECT_EQ(Open(1, 1, 2, 2), 2);
  EXPECT_EQ(Order(), (std::vector<int>{0, 1, 3, 2}));
  EXPECT_EQ(Top(), 2);
}

TEST_F(Table, ToFrontCloseAndTheScreenWindow) {
  Open(1, 1, 2, 2);
  Open(1, 1, 2, 2);
  Open(1, 1, 2, 2);
  WinToFront(tk, 1);
  EXPECT_EQ(Order(), (std::vector<int>{0, 2, 3, 1}));
  WinToFront(tk, 1);
  EXPECT_EQ(Order(), (std::vector<int>{0, 2, 3, 1}));
  // The screen window can be neither raised nor closed: it has to stay at the bottom as the
  // background. Handles that are not open or lie beyond the table are ignored too.
  WinToFront(tk, 0);
  WinClose(tk, 0);
  WinToFront(tk, 9);  // not open
  WinClose(tk, 16);
  EXPECT_EQ(Order(), (std::vector<int>{0, 2, 3, 1}));
  EXPECT_EQ(tk.inUse[0], 1);
  // The order is 0, 2, 3, 1 here, so these calls remove a window from the middle, then the top
  // one, then the last one left above the screen window.
  WinClose(tk, 3);
  WinClose(tk, 1);
  WinClose(tk, 2);
  EXPECT_EQ(Order(), std::vector<int>{0});
  EXPECT_EQ(Top(), 0);
}

TEST_F(Table, MoveKeepsAColumnAndARowFree) {
  const int h = Open(10, 1, 12, 30);
  struct Case {
    int top, left;
    int wantTop, wantLeft;
  };
  // The window is 3 x 30, and its last column may be at most 79 and its last row at most 24. Left
  // 50 ends at 79 and passes, 51 ends at 80 and is refused; top 22 ends at 24 and passes, 23 does
  // not. The rows build on one another: a refused move keeps the position of the last accepted
  // one.
  const Case cases[] = {
      {10, 50, 10, 50}, {10, 51, 10, 50}, {10, 54, 10, 50}, {22, 5, 22, 5},
      {23, 5, 22, 5},   {0, 5, 22, 5},    {5, 0, 22, 5},    {5, 256, 22, 5},
      {1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    WinMove(tk, h, c.top, c.left);
    int top = 0, left = 0;
    WinGetPosition(tk, h, top, left);
    EXPECT_EQ(top, c.wantTop) << c.top << "," << c.left;
    EXPECT_EQ(left, c.wantLeft) << c.top << "," << c.left;
  }
  // The screen window stays at 1, 1 whatever is asked.
  WinMove(tk, 0, 2, 2);
  int top = 0, left = 0;
  WinGetPosition(tk, 0, top, left);
  EXPECT_EQ(top, 1);
  EXPECT_EQ(left, 1);
}

// Whether the frame corner, the shadow corner and the title's first cell
// are drawn, for viewports at and beyond the limits.
TEST_F(Table, FrameShadowAndTitleConditions) {
  struct Case {
    const char* name;
    int top, left, bottom, right, style;
    bool frame, shadow, title;
  };
  // The frame needs a free row and column on every side, and the shadow needs one more to the
  // right and below. With 78 columns from 2 on, the frame takes columns 1 and 80 and no shadow
  // fits. The title needs just a row above and at least 3 columns, so it appears even without a
  // frame.
  const Case cases[] = {
      {"inside", 5, 5, 8, 20, 1, true, true, true},
      {"row 1", 1, 5, 4, 20, 1, false, false, false},
      {"column 1", 5, 1, 8, 20, 1, false, false, true},
      {"78 wide", 5, 2, 8, 79, 1, true, false, true},
      {"79 wide", 5, 2, 8, 80, 1, false, false, true},
      {"22 high", 2, 5, 23, 20, 1, true, true, true},
      {"23 high", 2, 5, 24, 20, 1, true, false, true},
      {"24 high", 2, 5, 25, 20, 1, false, false, true},
      {"no frame style", 5, 5, 8, 20, 0, false, false, true},
      {"2 wide", 5, 5, 8, 6, 1, true, true, false},
      {"3 wide", 5, 5, 8, 7, 1, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WinClear(tk, 0);  // the background is all 07h blanks again
    const int h = Open(c.top, c.left, c.bottom, c.right);
    WinSetFrame(tk, h, c.style, 15, 1);
    WinSetShadow(tk, h, "\xFF", 8, 0);
    WinSetTitle(tk, h, "T", 14, 1);
    WinRefresh(tk);
    const int t = c.top - 1, l = c.left - 1;
    const int w = c.right - c.left + 1, hgt = c.bottom - c.top + 1;
    // From here on positions count from 0. The guards skip places off the screen, such as row -1
    // above a window in row 1. DAh is the upper left corner of style 1.
    if (t > 0 && l > 0) {
      EXPECT_EQ(pc.video.at(t - 1, l - 1).ch == 0xDA, c.frame);
    }
    // t + hgt is the frame's bottom row, and the shadow lies one further down. For the first case
    // that is 4 + 4 + 1 = 9, and its column is 4 + 16 + 1 = 21.
    const int shadowRow = t + hgt + 1, shadowCol = l + w + 1;
    if (shadowRow < 25 && shadowCol < 80) {
      EXPECT_EQ(pc.video.at(shadowRow, shadowCol).attr == 0x08, c.shadow);
    }
    // The title starts one column inside the viewport, which is why a width of 2 leaves no room
    // for it.
    if (t > 0) {
      EXPECT_EQ(pc.video.at(t - 1, l + 1).ch == 'T', c.title);
    }
    WinClose(tk, h);
  }
}

TEST_F(Table, ShadowCharacterReplacesBothBytesAndAnEmptyTextRemovesIt) {
  // 400 characters fill the first five rows, so every cell checked below lies over an x.
  WinPrint(tk, 0, std::string(400, 'x'));
  const int h = Open(2, 2, 3, 5);
  WinSetFrame(tk, h, 1, 15, 0);
  // The first byte alone is used as the shadow character; B2h must not show up.
  WinSetShadow(tk, h, "\xB1\xB2", 4, 0);
  WinRefresh(tk);
  EXPECT_EQ(pc.video.at(1, 6), (Cell{0xB1, 0x04}));  // right of the frame, second row
  EXPECT_EQ(pc.video.at(4, 6), (Cell{0xB1, 0x04}));  // the corner below right
  EXPECT_EQ(pc.video.at(4, 1), (Cell{0xB1, 0x04}));  // below, from the second column
  // The shadow is offset by one row and one column, so the cells below the frame's left edge and
  // beside its top edge keep their text.
  EXPECT_EQ(pc.video.at(4, 0), (Cell{'x', 0x07}));
  EXPECT_EQ(pc.video.at(0, 6), (Cell{'x', 0x07}));

  WinSetShadow(tk, h, "", 4, 0);
  WinRefresh(tk);
  EXPECT_EQ(pc.video.at(1, 6), (Cell{'x', 0x07}));
  std::string text = "?";
  int fg = 0, bg = 0;
  WinGetShadow(tk, h, text, fg, bg);
  // An empty text is stored as a NUL byte, which stands for no shadow; the colours are stored all
  // the same.
  EXPECT_EQ(text, std::string(1, '\0'));
  EXPECT_EQ(fg, 4);
}

TEST_F(Table, TitleIsStoredAsItsFirst70Bytes) {
  const int h = Open(5, 5, 6, 34);
  WinSetFrame(tk, h, 1, 15, 1);
  std::string title;
  for (int i = 0; i < 80; ++i) title += static_cast<char>('0' + i % 10);
  WinSetTitle(tk, h, title, 15, 1);
  // The getter writes into the string it is given and keeps its size: 70 bytes are replaced and 30
  // dots remain. A string of 3 bytes gets the first 3 bytes of the title, while length still
  // reports the full stored count.
  std::string text(100, '.');
  int length = 0, fg = 0, bg = 0;
  WinGetTitle(tk, h, text, length, fg, bg);
  EXPECT_EQ(length, 70);
  EXPECT_EQ(text, title.substr(0, 70) + std::string(30, '.'));
  EXPECT_EQ(fg, 15);
  EXPECT_EQ(bg, 1);

  std::string shortText = "abc";
  WinGetTitle(tk, h, shortText, length, fg, bg);
  EXPECT_EQ(shortText, "012");

  WinRefresh(tk);
  std::string shown;
  for (int c = 0; c < 80; ++c) shown += static_cast<char>(pc.video.at(3, c).ch);
  EXPECT_EQ(shown.substr(5, 28), title.substr(0, 28));
  EXPECT_EQ(shown[33], static_cast<char>(0xC4)) << "the frame goes on after 28 bytes";

  WinSetTitle(tk, h, "", 15, 1);
  WinGetTitle(tk, h, shortText, length, fg, bg);
  EXPECT_EQ(length, 0);
}

TEST_F(Table, SettersAndGettersRoundTrip) {
  const int h = Open(3, 4, 7, 20, 10, 30);
  // The background keeps three bits, so 9 is stored as 1. The foreground keeps the blink bit: 20
  // is 16 + 4 and comes back whole.
  WinSetFrame(tk, h, 4, 20, 9);  // blinking fg, bright bg
  WinSetFrame(tk, h, 10, 1, 1);  // refused
  int style = 0, fg = 0, bg = 0;
  WinGetFrame(tk, h, style, fg, bg);
  EXPECT_EQ(style, 4);
  EXPECT_EQ(fg, 20);
  EXPECT_EQ(bg, 1);

  int flag = 7;
  WinGetHidden(tk, h, flag);
  EXPECT_EQ(flag, 0);
  WinSetHidden(tk, h, 5);
  WinGetHidden(tk, h, flag);
  EXPECT_EQ(flag, -1);

  struct ViewCase {
    int rows, cols, wantRows, wantCols;
  };
  // Rows and columns are accepted or refused together, against the 10 x 30 buffer: 4 x 31 fails on
  // its columns, so the 4 is not taken either.
  for (const ViewCase v : {ViewCase{10, 30, 10, 30}, ViewCase{11, 30, 10, 30},
                           ViewCase{4, 31, 10, 30}, ViewCase{0, 5, 10, 30},
                           ViewCase{2, 3, 2, 3}}) {
    WinSetViewSize(tk, h, v.rows, v.cols);
    int rows = 0, cols = 0;
    WinGetViewSize(tk, h, rows, cols);
    EXPECT_EQ(rows, v.wantRows) << v.rows << "," << v.cols;
    EXPECT_EQ(cols, v.wantCols) << v.rows << "," << v.cols;
  }

  // Nothing is delivered for a handle that names no open window.
  int top = -5, left = -5;
  WinGetPosition(tk, 6, top, left);
  WinGetFrame(tk, 16, style, fg, bg);
  EXPECT_EQ(top, -5);
  EXPECT_EQ(left, -5);
  EXPECT_EQ(style, 4);
}

TEST_F(Table, FrameCharsOfTheFreeStyles) {
  const std::string custom = "12345678";
  // Styles 5 to 9 take exactly eight bytes. Style 5 still reading as eight NULs afterwards shows
  // that the short text was refused whole.
  WinSetFrameChars(tk, 4, custom);       // fixed style
  WinSetFrameChars(tk, 5, "1234567");    // not 8 bytes
  WinSetFrameChars(tk, 10, custom);      // no such style
  std::string text(8, '.');
  WinGetFrameChars(tk, 5, text);
  EXPECT_EQ(text, std::string(8, '\0'));
  WinSetFrameChars(tk, 9, custom);
  WinGetFrameChars(tk, 9, text);
  EXPECT_EQ(text, custom);
  // The string must have room for all eight bytes; with seven, nothing is copied.
  std::string shortText(7, '.');
  WinGetFrameChars(tk, 9, shortText);
  EXPECT_EQ(shortText, std::string(7, '.'));

  const int h = Open(3, 3, 3, 5);
  WinSetFrame(tk, h, 9, 7, 0);
  WinRefresh(tk);
  std::string drawn;
  for (int r = 1; r <= 3; ++r) {
    for (int c = 1; c <= 5; ++c) drawn += static_cast<char>(pc.video.at(r, c).ch);
    drawn += '|';
  }
  // This fixes the order of the eight bytes: upper left, top, upper right, left, right, lower
  // left, bottom, lower right.
  EXPECT_EQ(drawn, "12223|4   5|67778|");
}

TEST_F(Table, CopyNeedsTheSameBufferSize) {
  const int a = Open(2, 2, 3, 10);
  const int b = Open(5, 2, 6, 10);
  // One column wider than a, so the copy into it must do nothing.
  const int c = Open(8, 2, 9, 11);
  WinPrint(tk, a, "kopya");
  WinCopy(tk, a, c);
  EXPECT_EQ(tk.windowTable[c].buffer[0].ch, ' ');
  WinCopy(tk, a, b);
  EXPECT_EQ(tk.windowTable[b].buffer, tk.windowTable[a].buffer);
  EXPECT_EQ(tk.windowTable[b].buffer[4].ch, 'a');
}

TEST_F(Table, CursorOfTheTopmostShownWindow) {
  struct Case {
    const char* name;
    int size, row, col, scrollCol;
    bool hidden;
    int screenRow, screenCol;  // from 0
  };
  // A 4 x 20 buffer shown 4 x 10 at screen row 6, column 11.
  const Case cases[] = {
      {"no cursor", 0, 1, 1, 1, true, 0, 0},
      {"first cell", 3, 1, 1, 1, false, 5, 10},
      {"last visible column", 1, 4, 10, 1, false, 8, 19},
      {"right of the viewport", 3, 2, 11, 1, true, 0, 0},
      {"left of the viewport", 3, 2, 2, 4, true, 0, 0},
      {"panned", 3, 2, 12, 4, false, 6, 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int h = Open(6, 11, 9, 20, 4, 20);
    WinSetCursorSize(tk, h, c.size);
    WinLocate(tk, h, c.row, c.col);
    WinSetScroll(tk, h, 1, c.scrollCol);
    WinRefresh(tk);
    const pc::Cursor& cur = pc.video.cursor;
    EXPECT_EQ(cur.Hidden(), c.hidden);
    if (c.hidden) {
      // Bit 5 of the start line switches the hardware cursor off.
      EXPECT_EQ(cur.startLine, 0x20);
      EXPECT_EQ(cur.endLine, 0x00);
    } else {
      EXPECT_EQ(cur.row, c.screenRow);
      EXPECT_EQ(cur.col, c.screenCol);
      EXPECT_EQ(cur.startLine, 8 - c.size);
      EXPECT_EQ(cur.endLine, 7);
    }
    WinClose(tk, h);
  }
}

TEST_F(Table, HiddenWindowsAreLeftOutAndLoseTheCursor) {
  // The screen window gets a cursor of its own, so the test can see which window supplied it:
  // while the window above is hidden, the next shown one down the stack does.
  WinSetCursorSize(tk, 0, 2);
  WinLocate(tk, 0, 20, 40);
  const int h = Open(3, 3, 5, 10);
  WinSetColor(tk, h, 15, 1);
  WinClear(tk, h);
  WinSetCursorSize(tk, h, 3);
  WinSetHidden(tk, h, 1);
  WinRefresh(tk);
  EXPECT_EQ(pc.video.at(2, 2), (Cell{' ', 0x07}));
  EXPECT_EQ(pc.video.cursor.row, 19);
  EXPECT_EQ(pc.video.cursor.col, 39);
  EXPECT_EQ(pc.video.cursor.Lines(), 2);

  WinSetHidden(tk, h, 0);
  WinRefresh(tk);
  EXPECT_EQ(pc.video.at(2, 2), (Cell{' ', 0x1F}));
  EXPECT_EQ(pc.video.cursor.row, 2);
  EXPECT_EQ(pc.video.cursor.Lines(), 3);
}

TEST_F(Table, ViewportShowsTheBufferFromItsScrollOrigin) {
  const int h = Open(2, 2, 3, 5, 4, 8);  // a 4 x 8 buffer shown 2 x 4
  WinPrint(tk, h, "abcdefghijklmnopqrstuvwxyzABCDEF");
  WinSetScroll(tk, h, 2, 3);
  WinRefresh(tk);
  std::string shown;
  for (int r = 1; r <= 2; ++r) {
    for (int c = 1; c <= 4; ++c) shown += static_cast<char>(pc.video.at(r, c).ch);
  }
  // The buffer's second row starts with i, so column 3 of it is k; the next row follows 8 letters
  // later, at s.
  EXPECT_EQ(shown, "klmnstuv");
}

// A viewport larger than its buffer reads the buffer linearly and shows
// nothing of what lies past the buffer's end.
TEST_F(Table, ViewportLargerThanItsBufferStopsAtTheBufferEnd) {
  WinPrint(tk, 0, std::string(160, '#'));
  const int h = Open(1, 1, 2, 6, 1, 4);  // a 1 x 4 buffer shown 2 x 6
  WinPrint(tk, h, "wxyz");
  WinRefresh(tk);
  std::string shown;
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 7; ++c) shown += static_cast<char>(pc.video.at(r, c).ch);
    shown += '|';
  }
  // Index 4 is already past the four cells of the buffer. The first row's last two places and the
  // whole second row therefore keep the background.
  EXPECT_EQ(shown, "wxyz###|#######|");
}

TEST_F(Table, RetraceWaitGivesTheSameScreenWhileWatchingThePort) {
  const int h = Open(3, 3, 5, 10);
  WinPrint(tk, h, "kar");
  WinRefresh(tk);
  const pc::VideoMemory plain = pc.video;
  EXPECT_EQ(pc.microseconds(), 0u) << "a plain refresh reads no port";
  // Overwriting the whole screen first makes the comparison prove that the slow path writes every
  // cell itself.
  pc.video.cells.fill(Cell{'?', 0x4E});
  WinSetSnowCheck(tk, 1);
  WinRefresh(tk);
  EXPECT_EQ(pc.video.cells, plain.cells);
  EXPECT_GE(pc.microseconds(), 2000u * 2 * 20) << "at least two port reads per cell";
}

TEST_F(Table, ShutdownReleasesEverythingAndAllowsAFreshStart) {
  Open(2, 2, 3, 3);
  Open(4, 4, 5, 5);
  WinRefresh(tk);
  const pc::VideoMemory before = pc.video;
  WinShutdown(tk);
  EXPECT_EQ(Order(), std::vector<int>{});
  for (int i = 0; i < kHandles; ++i) EXPECT_EQ(tk.inUse[i], 0) << i;
  EXPECT_TRUE(tk.screenImage.empty());
  EXPECT_EQ(pc.video.cells, before.cells) << "the screen stays as it was";
  EXPECT_EQ(pc.video.cursor.startLine, 6);
  EXPECT_EQ(pc.video.cursor.endLine, 7);
  int top = -1;
  // Handle 0 is reported as top even though the stacking order is now empty.
  WinGetTop(tk, top);
  EXPECT_EQ(top, 0);

  int err = -2;
  InitWindows(tk, 25, 80, err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(Open(1, 1, 2, 2), 1);
}

}  // namespace
}  // namespace window
