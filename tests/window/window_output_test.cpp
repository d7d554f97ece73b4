// Window output: the character rule of WinPrint, line breaks and scrolling,
// cursor and viewport operations, cell and row editing, colours and the
// monochrome mapping.
#include "window/window_output.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scripted_pc.h"
#include "window/VWSQ.h"
#include "window/window_table.h"

namespace window {
namespace {

// Fixture whose toolkit has been initialised with a 25 x 80 screen window in slot 0, so the
// handles the tests open start at 1.
class Output : public ::testing::Test {
 protected:
  void SetUp() override {
    int err = -2;
    InitWindows(tk, 25, 80, err);
    ASSERT_EQ(err, 0);
  }

  // Opens a window whose viewport is as large as its buffer, with its first cell at row 2, column
  // 2: a 3 x 10 buffer spans rows 2 to 4 and columns 2 to 11. The failure check must be EXPECT,
  // because ASSERT cannot be used in a function that returns a value.
  int Open(int rows, int cols) {
    int handle = -1;
    int err = -2;
    OpenWindow(tk, rows, cols, 2, 2, 1 + rows, 1 + cols, handle, err);
    EXPECT_EQ(err, 0);
    return handle;
  }

  // The buffer's characters, rows separated by '|'.
  std::string Buffer(int h) const {
    // Cells lie row after row, so row r, column c (both from 0) is at index r * columns + c. A 3 x
    // 10 buffer gives 30 characters plus 2 separators.
    const WindowRecord& w = tk.windowTable[h];
    std::string out;
    for (int r = 0; r < w.rows; ++r) {
      if (r) out += '|';
      for (int c = 0; c < w.columns; ++c) out += static_cast<char>(w.buffer[r * w.columns + c].ch);
    }
    return out;
  }

  // Writes straight into the cells, so neither the cursor nor the text colour changes and the dots
  // carry attribute 07h whatever colour is set.
  void Fill(int h, char c) {
    WindowRecord& w = tk.windowTable[h];
    for (Cell& cell : w.buffer) cell = Cell{static_cast<std::uint8_t>(c), 0x07};
  }

  std::pair<int, int> Cursor(int h) const {
    int row = 0, col = 0;
    WinGetCursor(tk, h, row, col);
    return {row, col};
  }

  // pc must stay above tk: members are constructed in the order of declaration, and the toolkit is
  // built on the scripted machine.
  support::ScriptedPc pc;
  Toolkit tk{pc};
};

// One byte printed into a 3 x 10 buffer full of dots, from a given cursor.
TEST_F(Output, CharacterRule) {
  struct Case {
    const char* name;
    int row, col;  // start, from 1
    char c;
    int wantRow, wantCol;
    const char* buffer;
  };
  // Tab stops are columns 1, 9, 17 and so on. From column 9 a tab owes eight blanks: two fill
  // columns 9 and 10, six go on in row 2 and leave the cursor at column 7. In the last column a
  // tab blanks nothing and just breaks the line.
  const Case cases[] = {
      {"letter", 1, 1, 'A', 1, 2, "A.........|..........|.........."},
      {"letter in the last column", 1, 10, 'A', 2, 1, ".........A|..........|.........."},
      {"letter at the very end", 3, 10, 'A', 3, 1, "..........|..........|.........A"},
      {"byte 0 is stored", 2, 3, '\0', 2, 4, "..........|..\0.......|.........."},
      {"byte 14 is stored", 2, 3, '\x0E', 2, 4, "..........|..\x0E.......|.........."},
      {"byte 255 is stored", 1, 1, '\xFF', 1, 2, "\xFF.........|..........|.........."},
      {"backspace at column 1", 2, 1, 8, 2, 1, "..........|..........|.........."},
      {"backspace erases nothing", 2, 5, 8, 2, 4, "..........|..........|.........."},
      {"tab at column 1", 1, 1, 9, 1, 9, "        ..|..........|.........."},
      {"tab at column 4", 1, 4, 9, 1, 9, "...     ..|..........|.........."},
      {"tab at column 9 wraps", 1, 9, 9, 2, 7, "........  |      ....|.........."},
      {"tab in the last column", 1, 10, 9, 2, 1, "..........|..........|.........."},
      {"line feed keeps the column", 1, 4, 10, 2, 4, "..........|..........|.........."},
      {"line feed on the last row", 3, 4, 10, 3, 4, "..........|..........|.........."},
      {"form feed clears", 2, 4, 12, 2, 4, "          |          |          "},
      {"carriage return", 2, 7, 13, 2, 1, "..........|..........|.........."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int h = Open(3, 10);
    Fill(h, '.');
    WinLocate(tk, h, c.row, c.col);
    // The count constructor makes a one-byte string even of byte 0, which a C string would turn
    // into an empty text.
    WinPrint(tk, h, std::string(1, c.c));
    EXPECT_EQ(Cursor(h), std::make_pair(c.wantRow, c.wantCol));
    // The length 32 is given outright because one expected buffer holds a NUL byte that would end
    // a C string early.
    EXPECT_EQ(Buffer(h), std::string(c.buffer, 32));
    EXPECT_TRUE(pc.sounds.empty());
    // There are sixteen cases but only fifteen handles, so the handle has to be given back in each
    // round.
    WinClose(tk, h);
  }
}

TEST_F(Output, BellAndVerticalTabGoToTheBiosAndLeaveTheWindow) {
  const int h = Open(3, 10);
  Fill(h, '.');
  WinLocate(tk, h, 2, 5);
  WinPrint(tk, h, "\x07\x0B");
  // Two bytes are printed but one sound is expected, and neither byte moves the cursor or is
  // stored as a character.
  EXPECT_EQ(pc.sounds, (std::vector<support::Sound>{{0, 0}}));
  EXPECT_EQ(Cursor(h), std::make_pair(2, 5));
  EXPECT_EQ(Buffer(h), "..........|..........|..........");
}

TEST_F(Output, TabBlanksWrapLikeOtherCharacters) {
  const int h = Open(3, 6);
  Fill(h, '.');
  WinLocate(tk, h, 1, 4);
  WinPrint(tk, h, "\t");  // five blanks from column 4: three, a break, two
  EXPECT_EQ(Buffer(h), "...   |  ....|......");
  EXPECT_EQ(Cursor(h), std::make_pair(2, 3));
}

TEST_F(Output, PrintedCellsTakeTheTextAttribute) {
  const int h = Open(2, 10);
  WinSetColor(tk, h, 14, 1);
  // The tab runs from column 3 to the stop at 9, so it writes blanks to indexes 2 to 7 and 'c'
  // lands at index 8. Colour 14 on 1 packs to 1Eh. Index 9 is not printed to and keeps 07h:
  // setting the colour does not recolour cells already there.
  WinPrint(tk, h, "ab\tc");
  const auto& b = tk.windowTable[h].buffer;
  EXPECT_EQ(b[0], (Cell{'a', 0x1E}));
  EXPECT_EQ(b[5], (Cell{' ', 0x1E}));
  EXPECT_EQ(b[8], (Cell{'c', 0x1E}));
  EXPECT_EQ(b[9], (Cell{' ', 0x07}));
}

TEST_F(Output, FullRowBreaksAndTheLastRowOverwritesOrScrolls) {
  const int h = Open(3, 80);
  std::string row(80, 'a');
  // The break comes with the 80th character itself, not with the next one, so the cursor is
  // already at the start of row 2.
  WinPrint(tk, h, row);
  EXPECT_EQ(Cursor(h), std::make_pair(2, 1));

  WinLocate(tk, h, 3, 1);
  WinPrint(tk, h, std::string(80, 'c'));
  EXPECT_EQ(Cursor(h), std::make_pair(3, 1)) << "no scrolling: stays on the last row";
  WinPrint(tk, h, "X");
  EXPECT_EQ(Buffer(h), row + "|" + std::string(80, ' ') + "|X" + std::string(79, 'c'));

  int flag = 0;
  // The flag is normalised: 2 goes in and -1 comes out.
  WinSetScrolling(tk, h, 2);
  WinGetScrolling(tk, h, flag);
  EXPECT_EQ(flag, -1);
  WinSetColor(tk, h, 0, 3);
  // Printing in the last cell breaks the line past the last row. With scrolling on, the rows move
  // up by one: the row of 'a' is lost, the blank row becomes the first, and a new row in colour 0
  // on 3 (30h) comes in below.
  WinLocate(tk, h, 3, 80);
  WinPrint(tk, h, "Z");
  EXPECT_EQ(Buffer(h), std::string(80, ' ') + "|X" + std::string(78, 'c') + "Z|" +
                           std::string(80, ' '));
  EXPECT_EQ(tk.windowTable[h].buffer[2 * 80].attr, 0x30) << "the new row is in the text colour";
  EXPECT_EQ(Cursor(h), std::make_pair(3, 1));
  WinSetScrolling(tk, h, 0);
  WinGetScrolling(tk, h, flag);
  EXPECT_EQ(flag, 0);
}

TEST_F(Output, PrintLineEndsWithABreak) {
  const int h = Open(3, 10);
  WinPrintLine(tk, h, "ab");
  // An empty text still breaks the line, which leaves row 2 blank and puts 'c' on row 3.
  WinPrintLine(tk, h, "");
  WinPrint(tk, h, "c");
  EXPECT_EQ(Buffer(h), "ab        |          |c         ");
}

TEST_F(Output, LocateAcceptsTheRowEvenWhenTheColumnIsRefused) {
  const int h = Open(5, 10);
  struct Case {
    int row, col;
    std::pair<int, int> want;
  };
  // The cases build on each other, since the window is not reopened. From (2, 4), column 0 is
  // refused but row 3 is taken, giving (3, 4). A refused row, however, stops the call before the
  // column: (0, 1) leaves (4, 4), not (4, 1).
  const Case cases[] = {
      {2, 4, {2, 4}}, {3, 0, {3, 4}},   {4, 11, {4, 4}}, {0, 1, {4, 4}},
      {6, 1, {4, 4}}, {256, 1, {4, 4}}, {5, 10, {5, 10}}, {1, 256, {1, 10}},
  };
  for (const Case& c : cases) {
    WinLocate(tk, h, c.row, c.col);
    EXPECT_EQ(Cursor(h), c.want) << c.row << "," << c.col;
  }
}

TEST_F(Output, SetScrollKeepsTheViewportInsideTheBuffer) {
  struct Case {
    int bufferRows;
    int row, col;
    std::pair<int, int> want;  // scroll origin afterwards, from (1, 1)
  };
  // A buffer 80 columns wide shown 23 rows high and 78 columns wide.
  const Case cases[] = {
      {23, 1, 1, {1, 1}}, {23, 1, 2, {1, 2}},   {23, 1, 3, {1, 3}},   {23, 1, 4, {1, 1}},
      {23, 2, 1, {1, 1}}, {23, 0, 1, {1, 1}},   {23, 1, 0, {1, 1}},   {23, 1, 256, {1, 1}},
      {25, 3, 2, {3, 2}}, {25, 2, 4, {2, 1}},   {25, 4, 1, {1, 1}},
  };
  for (const Case& c : cases) {
    int h = -1, err = -2;
    OpenWindow(tk, c.bufferRows, 80, 2, 2, 24, 79, h, err);
    ASSERT_EQ(err, 0);
    WinSetScroll(tk, h, c.row, c.col);
    int row = 0, col = 0;
    WinGetScroll(tk, h, row, col);
    EXPECT_EQ(std::make_pair(row, col), c.want)
        << c.bufferRows << " rows, " << c.row << "," << c.col;
    WinClose(tk, h);
  }
}

TEST_F(Output, CursorSizeIsBoundByTheCellHeight) {
  const int h = Open(2, 10);
  struct Case {
    int lines, want;
  };
  // The scripted machine has cells of 8 lines here, so 20 is cut to 8. Only the low byte of the
  // size counts: 103h becomes 3 instead of being cut to 8.
  for (const Case c : {Case{3, 3}, Case{20, 8}, Case{0x103, 3}, Case{0, 0}, Case{8, 8}}) {
    WinSetCursorSize(tk, h, c.lines);
    int lines = -1;
    WinGetCursorSize(tk, h, lines);
    EXPECT_EQ(lines, c.want) << c.lines;
  }
}

TEST_F(Output, ColoursAndClear) {
  const int h = Open(2, 4);
  struct Case {
    int fg, bg;
    std::uint8_t attr;
    int wantFg, wantBg;
  };
  // The attribute is foreground bits 0 to 3, background bits 0 to 2 shifted by 4, and bit 7 for
  // blinking. Bit 7 is set by foreground 16 and up or by background 8 and up, so (20, 1) and (4,
  // 9) both pack to 94h and read back as (20, 1). Higher bits are dropped: 2Fh on 13h counts as 15
  // on 3.
  const Case cases[] = {
      {15, 3, 0x3F, 15, 3}, {7, 0, 0x07, 7, 0},      {20, 1, 0x94, 20, 1},
      {4, 9, 0x94, 20, 1},  {0x2F, 0x13, 0x3F, 15, 3}, {31, 15, 0xFF, 31, 7},
  };
  for (const Case& c : cases) {
    WinSetColor(tk, h, c.fg, c.bg);
    WinLocate(tk, h, 2, 3);
    WinClear(tk, h);
    for (const Cell& cell : tk.windowTable[h].buffer) ASSERT_EQ(cell, (Cell{' ', c.attr}));
    EXPECT_EQ(Cursor(h), std::make_pair(2, 3));
    int fg = -1, bg = -1;
    WinGetColor(tk, h, fg, bg);
    EXPECT_EQ(std::make_pair(fg, bg), std::make_pair(c.wantFg, c.wantBg)) << c.fg << "," << c.bg;
  }
}

TEST_F(Output, InsertAndDeleteCellsAndRows) {
  const int h = Open(3, 5);
  // Fifteen letters fill the buffer exactly; as scrolling is off, the last break does not push the
  // first row out.
  WinPrint(tk, h, "abcdefghijklmno");
  WinSetColor(tk, h, 0, 7);
  WinLocate(tk, h, 2, 2);

  // Deleting takes 'g' out, pulls "hij" left and adds a blank in the text colour at the row's end.
  // Inserting pushes the rest right, and what passes the last column is lost; other rows are not
  // touched.
  WinDeleteChar(tk, h);
  EXPECT_EQ(Buffer(h), "abcde|fhij |klmno");
  EXPECT_EQ(tk.windowTable[h].buffer[9].attr, 0x70);
  WinInsertChar(tk, h);
  EXPECT_EQ(Buffer(h), "abcde|f hij|klmno");
  EXPECT_EQ(tk.windowTable[h].buffer[6].attr, 0x70);
  WinLocate(tk, h, 2, 5);
  WinDeleteChar(tk, h);
  EXPECT_EQ(Buffer(h), "abcde|f hi |klmno");
  WinInsertChar(tk, h);
  EXPECT_EQ(Buffer(h), "abcde|f hi |klmno");

  WinLocate(tk, h, 1, 1);
  // The rows from the cursor down move by one, so the insertion drops "klmno" for good and the
  // deletion brings a blank row back in its place.
  WinInsertLine(tk, h);
  EXPECT_EQ(Buffer(h), "     |abcde|f hi ");
  WinDeleteLine(tk, h);
  EXPECT_EQ(Buffer(h), "abcde|f hi |     ");
  WinLocate(tk, h, 3, 1);
  WinPrint(tk, h, "xyz");
  // On the last row there is nothing to pull up, so deleting only blanks it. The cursor stays at
  // column 4, which is why the next "xyz" puts 'x' and 'y' in columns 4 and 5 and wraps 'z' to
  // column 1.
  WinDeleteLine(tk, h);
  EXPECT_EQ(Buffer(h), "abcde|f hi |     ");
  WinPrint(tk, h, "xyz");
  EXPECT_EQ(Buffer(h), "abcde|f hi |z  xy");
  WinInsertLine(tk, h);
  EXPECT_EQ(Buffer(h), "abcde|f hi |     ");
  EXPECT_EQ(Cursor(h), std::make_pair(3, 2));
}

TEST(MonochromeMapping, ByBrightnessOfForegroundAndBackground) {
  support::ScriptedPc pc;
  Toolkit tk{pc};
  struct Case {
    std::uint8_t in, out;
  };
  // Brightness does not follow the colour numbers: 4 on 2 (24h) turns into 70h and 2 on 4 (42h)
  // into 07h, so 2 counts as brighter than 4. Equal colours (33h) stay invisible as 00h, a
  // foreground with bit 3 gives 0Fh, and the blink bit is carried over.
  const Case cases[] = {
      {0x07, 0x07}, {0x70, 0x70}, {0x1F, 0x0F}, {0x4E, 0x0F}, {0x17, 0x07}, {0x71, 0x70},
      {0x33, 0x00}, {0xF0, 0xF0}, {0x2C, 0x0F}, {0x24, 0x70}, {0x42, 0x07}, {0x8F, 0x8F},
      {0x00, 0x00}, {0x5E, 0x0F}, {0x65, 0x70}, {0x88, 0x8F},
  };
  for (const Case& c : cases) EXPECT_EQ(DisplayAttribute(tk, c.in), c.in) << int(c.in);
  WinSetMono(tk, 1);
  for (const Case& c : cases) EXPECT_EQ(DisplayAttribute(tk, c.in), c.out) << int(c.in);
  WinSetMono(tk, 0);
  EXPECT_EQ(DisplayAttribute(tk, 0x1F), 0x1F);
}

TEST_F(Output, MappingAppliesWhenACellIsWritten) {
  const int h = Open(2, 4);
  WinSetFrame(tk, h, 1, 14, 1);
  WinSetColor(tk, h, 15, 1);
  WinPrint(tk, h, "a");
  WinSetMono(tk, 1);
  // 'a' was stored as 1Fh before the switch, while 'b' is mapped to 0Fh on its way into the
  // buffer.
  WinPrint(tk, h, "b");
  WinRefresh(tk);
  EXPECT_EQ(pc.video.at(1, 1), (Cell{'a', 0x1F})) << "stored cells are copied as they are";
  EXPECT_EQ(pc.video.at(1, 2), (Cell{'b', 0x0F}));
  EXPECT_EQ(pc.video.at(0, 0), (Cell{0xDA, 0x0F})) << "the frame is mapped when drawn";
  EXPECT_EQ(pc.video.at(1, 3), (Cell{' ', 0x07}));
}

TEST_F(Output, HandlesThatNameNoOpenWindowAreIgnored) {
  const int h = Open(2, 4);
  // A copy by value, so a stray write to the open window shows up in the comparison at the end.
  const WindowRecord before = tk.windowTable[h];
  for (const int bad : {-1, 2, 7, 16, 300}) {
    WinSetColor(tk, bad, 1, 2);
    WinClear(tk, bad);
    WinPrint(tk, bad, "xyz\t\n");
    WinPrintLine(tk, bad, "xyz");
    WinLocate(tk, bad, 1, 1);
    WinSetCursorSize(tk, bad, 3);
    WinSetScroll(tk, bad, 1, 1);
    WinSetScrolling(tk, bad, 1);
    WinDeleteChar(tk, bad);
    WinInsertChar(tk, bad);
    WinDeleteLine(tk, bad);
    WinInsertLine(tk, bad);
    // The getters must leave their outputs alone for a bad handle, so -9 has to survive the whole
    // series of calls.
    int a = -9, b = -9;
    WinGetColor(tk, bad, a, b);
    WinGetCursor(tk, bad, a, b);
    WinGetCursorSize(tk, bad, a);
    WinGetSize(tk, bad, a, b);
    WinGetViewSize(tk, bad, a, b);
    WinGetScroll(tk, bad, a, b);
    WinGetScrolling(tk, bad, a);
    EXPECT_EQ(std::make_pair(a, b), std::make_pair(-9, -9)) << bad;
  }
  EXPECT_EQ(tk.windowTable[h].buffer, before.buffer);
  EXPECT_EQ(tk.windowTable[h].textAttr, before.textAttr);
}

}  // namespace
}  // namespace window
