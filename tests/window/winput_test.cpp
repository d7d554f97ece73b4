// The line-input field driven by scripted keys: editing in insert and
// overwrite mode, ending keys, panning, the Insert state and the cursor shape.
#include "window/WINPUT.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/cp857.h"
#include "support/scripted_pc.h"
#include "window/VWSQ.h"
#include "window/window_output.h"
#include "window/window_table.h"

namespace window {
namespace {

using pc::ExtendedKey;
namespace scan = pc::scan;

const std::string kEnter = "\r";
// The first part lists ending keys of one byte, the second the scan codes of ending extended keys.
const EndKeys kEndKeys("\r\x1B", {});
const EndKeys kEnterOrDown("\r\x1B", {scan::kDown});

// Control codes lie 64 below their capital letters: G, 71, becomes 7.
std::string Ctrl(char letter) { return std::string(1, static_cast<char>(letter - 64)); }

class LineInput : public ::testing::Test {
 protected:
  void SetUp() override {
    int err = -2;
    InitWindows(tk, 25, 80, err);
    ASSERT_EQ(err, 0);
  }

  int Open(int rows, int cols, int top, int left, int bottom, int right) {
    int handle = -1;
    int err = -2;
    OpenWindow(tk, rows, cols, top, left, bottom, right, handle, err);
    EXPECT_EQ(err, 0);
    return handle;
  }

  // A 3 x 30 window with the field at row 2, column 5.
  int FieldWindow() {
    const int h = Open(3, 30, 5, 10, 7, 39);
    WinSetColor(tk, h, 0, 7);
    WinClear(tk, h);
    WinLocate(tk, h, 2, 5);
    return h;
  }

  // WindowInput does not return until an ending key arrives, so the whole script, ending key
  // included, has to be queued before the call.
  void Press(const std::vector<std::string>& keys) {
    for (const std::string& k : keys) pc.Press(k);
  }

  // The characters of buffer row `row` from column `col` on, both from 1.
  std::string BufferRow(int h, int row, int col) const {
    // Reads the window's buffer, not the screen, so the result does not depend on panning or on a
    // refresh.
    const WindowRecord& w = tk.windowTable[h];
    std::string out;
    for (int c = col - 1; c < w.columns; ++c) out += static_cast<char>(w.buffer[(row - 1) * w.columns + c].ch);
    return out;
  }

  support::ScriptedPc pc;
  Toolkit tk{pc};
};

TEST_F(LineInput, Editing) {
  const std::string left = ExtendedKey(scan::kLeft), right = ExtendedKey(scan::kRight);
  const std::string home = ExtendedKey(scan::kHome), end = ExtendedKey(scan::kEnd);
  const std::string del = ExtendedKey(scan::kDel);
  struct Case {
    const char* name;
    bool insert;
    int maxLength;
    std::string initial;
    std::vector<std::string> keys;
    std::string want;
  };
  // Editing starts at position 0 of the initial text, so a lone Del turns abc into bc. A full
  // field takes no more characters in either mode: with a maximum of 3, typing X over the a of abc
  // changes nothing. A maximum of 0 leaves the length to the room in the window.
  const Case cases[] = {
      {"typing", true, 0, "", {"a", "b", "c"}, "abc"},
      {"insert inside", true, 0, "", {"a", "b", "c", left, left, "X"}, "aXbc"},
      {"overwrite inside", false, 0, "abc", {right, "Z"}, "aZc"},
      {"overwrite at the end appends", false, 0, "ab", {end, "c"}, "abc"},
      {"full field in insert mode", true, 3, "", {"a", "b", "c", "d"}, "abc"},
      {"full field in overwrite mode", false, 3, "abc", {home, "X"}, "abc"},
      {"backspace at 0", true, 0, "abc", {"\b"}, "abc"},
      {"backspace", true, 0, "abc", {end, "\b"}, "ab"},
      {"backspace inside", true, 0, "abc", {right, right, "\b"}, "ac"},
      {"del at the end", true, 0, "abc", {end, del}, "abc"},
      {"del", true, 0, "abc", {del}, "bc"},
      {"ctrl+g deletes", true, 0, "abc", {right, Ctrl('G')}, "ac"},
      {"ctrl+d and ctrl+s move", true, 0, "abc", {Ctrl('D'), Ctrl('D'), Ctrl('S'), "X"}, "aXbc"},
      {"right stops at the end", true, 0, "ab", {right, right, right, right, "c"}, "abc"},
      {"left stops at 0", true, 0, "ab", {end, left, left, left, "c"}, "cab"},
      {"home", true, 0, "abc", {end, home, "X"}, "Xabc"},
      {"other keys do nothing", true, 0, "ab", {"\t", Ctrl('A'), ExtendedKey(scan::kF1),
                                                ExtendedKey(scan::kPgUp), "\n"}, "ab"},
      {"code page letters", true, 0, "", {"\x9F", "\xA7", "\x8D", "\x98"}, std::string("şğıİ"_cp)},
      {"text longer than the field is cut", true, 4, "abcdefgh", {end, "\b"}, "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int h = FieldWindow();
    // The mode at the start of a call comes from the Insert bit in the BIOS keyboard flags.
    pc.bios.keyboardFlags = c.insert ? pc::kInsertBit : 0;
    Press(c.keys);
    pc.Press(kEnter);
    std::string text = c.initial;
    std::string key = "old";
    WindowInput(tk, h, "", kEnterOrDown, c.maxLength, text, key);
    EXPECT_EQ(text, c.want);
    EXPECT_EQ(key, kEnter);
    EXPECT_EQ(pc.keysLeft(), 0u);
    // The row shows the text and nothing after it.
    EXPECT_EQ(BufferRow(h, 2, 5), c.want + std::string(26 - c.want.size(), ' '));
    WinClose(tk, h);
  }
}

TEST_F(LineInput, OnlyAllowedCharactersAreTyped) {
  const int h = FieldWindow();
  pc.Type("a1b2 3\r");
  std::string text, key;
  // The list of allowed characters limits typing but not ending keys, so Enter works without being
  // in it. An empty list, as in the other tests, allows every character.
  WindowInput(tk, h, "0123456789", kEndKeys, 0, text, key);
  EXPECT_EQ(text, "123");
}

TEST_F(LineInput, EndingKeysAreNeverTypedNorActAsEditingKeys) {
  struct Case {
    const char* name;
    EndKeys endKeys;
    std::vector<std::string> keys;
    std::string wantText, wantKey;
  };
  // Ending keys are tested before editing and typing, so a backspace, an arrow or a letter given
  // as one returns at once and leaves the text alone.
  const Case cases[] = {
      {"question mark", {"\r\x1B?", {}}, {"a", "b", "?"}, "ab", "?"},
      {"escape", kEndKeys, {"a", "\x1B"}, "a", "\x1B"},
      {"down arrow", kEnterOrDown, {"a", ExtendedKey(scan::kDown)}, "a", ExtendedKey(scan::kDown)},
      {"up among two", {"\r\x1B", {scan::kDown, scan::kUp}}, {"a", ExtendedKey(scan::kUp)}, "a",
       ExtendedKey(scan::kUp)},
      // A key of scan code 0 is no Down arrow, nor is a one-byte NUL.
      {"scan code 0 is not down", kEnterOrDown, {"a", ExtendedKey(0), std::string(1, '\0'), kEnter}, "a",
       kEnter},
      {"backspace ending", {"\b", {}}, {"a", "b", "\b"}, "ab", "\b"},
      {"left arrow ending", {"\r\x1B", {scan::kLeft}}, {"a", ExtendedKey(scan::kLeft)}, "a",
       ExtendedKey(scan::kLeft)},
      {"a letter ending", {"x", {}}, {"a", "x"}, "a", "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int h = FieldWindow();
    pc.bios.keyboardFlags = pc::kInsertBit;
    Press(c.keys);
    pc.Press("z");  // left in the queue: the call ended before it
    std::string text, key;
    WindowInput(tk, h, "", c.endKeys, 0, text, key);
    EXPECT_EQ(text, c.wantText);
    EXPECT_EQ(key, c.wantKey);
    EXPECT_EQ(pc.keysLeft(), 1u);
    EXPECT_EQ(BufferRow(h, 2, 5).substr(0, 3), c.wantText + std::string(3 - c.wantText.size(), ' '));
    WinClose(tk, h);
    // Takes the unread z out of the queue, or the next row would begin with it.
    pc.PollKey();
  }
}

TEST_F(LineInput, FileNamePromptHoldsEightCharacters) {
  const int h = Open(1, 21, 12, 30, 12, 50);
  WinLocate(tk, h, 1, 13);
  pc.Type("ABCDEFGHI\r");
  std::string text, key;
  WindowInput(tk, h, "", kEndKeys, 20, text, key);  // 20 exceeds the room: 8 it is
  EXPECT_EQ(text, "ABCDEFGH");
}

TEST_F(LineInput, HelpPageWaitsForAnyOneByteKey) {
  const int h = Open(1, 80, 25, 1, 25, 80);
  std::string allBytes;
  for (int b = 0; b < 256; ++b) allBytes += static_cast<char>(b);
  // Extended keys are not one-byte keys, so they pass the ending test and act as editing keys,
  // which change nothing in an empty text. The NUL byte is what ends the call, and it has to come
  // back as a string of length 1.
  Press({ExtendedKey(scan::kLeft), ExtendedKey(scan::kDel), ExtendedKey(scan::kEnd),
         ExtendedKey(scan::kIns), std::string(1, '\0')});
  std::string text, key = "old";
  WindowInput(tk, h, "", EndKeys(allBytes, {}), 0, text, key);
  EXPECT_EQ(key, std::string(1, '\0'));
  EXPECT_EQ(text, "");
  EXPECT_EQ(BufferRow(h, 1, 1), std::string(80, ' '));
}

TEST_F(LineInput, ReturnsAtOnceWhenTheFieldHasNoRoom) {
  struct Case {
    const char* name;
    int handle;  // 0: the field window
    int col;
    int maxLength;
  };
  // Column 21 is the last of the 21, so the field has no room, and a maximum length cannot create
  // any. The other two rows pass handles without an open window.
  const Case cases[] = {
      {"last column", 0, 21, 0},
      {"last column with a max length", 0, 21, 5},
      {"no open window", 7, 1, 5},
      {"beyond the table", 99, 1, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int h = Open(1, 21, 12, 30, 12, 50);
    WinLocate(tk, h, 1, c.col);
    pc.Type("ab\r");
    pc.bios.keyboardFlags = 0x80;
    const pc::VideoMemory before = pc.video;
    // Longer than any room here, so it would show if the text were cut before the check for room.
    std::string text = "abcdefghijklmnopqrstuvwxyz";
    std::string key = "Q";
    WindowInput(tk, c.handle ? c.handle : h, "", kEndKeys, c.maxLength, text, key);
    EXPECT_EQ(text, "abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(key, "Q");
    EXPECT_EQ(pc.keysLeft(), 3u);
    EXPECT_EQ(pc.video.cells, before.cells);
    EXPECT_EQ(pc.bios.keyboardFlags, 0x80);
    EXPECT_EQ(BufferRow(h, 1, 1), std::string(21, ' '));
    WinClose(tk, h);
    while (pc.keysLeft() > 0) pc.PollKey();
  }
}

TEST_F(LineInput, InsertStateIsRestoredOnReturn) {
  const std::string ins = ExtendedKey(scan::kIns);
  struct Case {
    const char* name;
    std::uint8_t flags;
    std::vector<std::string> keys;
    std::string want;
  };
  // Bit 80h is the Insert state. In the first row Ins switches to overwrite, X replaces the a, Ins
  // switches back, and Y goes in before the b. Ctrl+V toggles in the same way, and 02h is another
  // flag that must survive.
  const Case cases[] = {
      {"ins twice", 0x80, {ins, "X", ins, "Y"}, "XYbc"},  // X overwrites, Y is inserted
      {"ins once from overwrite", 0x00, {ins, "X"}, "Xabc"},
      {"ctrl+v once", 0x80, {Ctrl('V'), "X"}, "Xbc"},
      {"ctrl+v from overwrite", 0x02, {Ctrl('V'), "X"}, "Xabc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int h = FieldWindow();
    pc.bios.keyboardFlags = c.flags;
    Press(c.keys);
    pc.Press(kEnter);
    // A shift key pressed during the call stays pressed afterwards.
    pc.onPresent = [this](const support::ScriptedPc&) { pc.bios.keyboardFlags |= 0x01; };
    std::string text = "abc", key;
    WindowInput(tk, h, "", kEndKeys, 0, text, key);
    pc.onPresent = nullptr;
    EXPECT_EQ(text, c.want);
    EXPECT_EQ(pc.bios.keyboardFlags, c.flags | 0x01);
    WinClose(tk, h);
  }
}

TEST_F(LineInput, CursorShapeFollowsTheModeAndIsRestored) {
  const int h = FieldWindow();
  WinSetCursorSize(tk, h, 0);
  pc.bios.keyboardFlags = pc::kInsertBit;
  Press({"a", ExtendedKey(scan::kIns), "b", Ctrl('V'), kEnter});
  std::vector<int> lines;
  std::vector<int> cols;
  pc.onPresent = [&](const support::ScriptedPc& p) {
    lines.push_back(p.video.cursor.Lines());
    cols.push_back(p.video.cursor.col);
  };
  std::string text, key;
  WindowInput(tk, h, "", kEndKeys, 0, text, key);
  pc.onPresent = nullptr;
  // There is one entry for the state before each of the five keys: three lines in insert mode, one
  // in overwrite mode.
  EXPECT_EQ(lines, (std::vector<int>{3, 3, 1, 1, 3}));
  // The window starts at screen column 10 and the field at its column 5, which is 9 + 4 = 13
  // counted from 0. The two typed letters advance it; the two toggles do not.
  EXPECT_EQ(cols, (std::vector<int>{13, 14, 14, 15, 15})) << "the cursor follows the edit position";
  EXPECT_TRUE(pc.video.cursor.Hidden()) << "the window's own cursor size is back";
  int size = -1;
  WinGetCursorSize(tk, h, size);
  EXPECT_EQ(size, 0);
}

TEST_F(LineInput, RaisesItsWindow) {
  const int h = FieldWindow();
  // Opened later, so it lies on top until WindowInput raises the field's window.
  Open(1, 10, 1, 1, 1, 10);
  pc.Type("\r");
  std::string text, key;
  WindowInput(tk, h, "", kEndKeys, 0, text, key);
  int top = 0;
  WinGetTop(tk, top);
  EXPECT_EQ(top, h);
}

// The page editor's line: an 80-column buffer in a 78-column viewport.
TEST_F(LineInput, PansAWideBufferToKeepTheCursorVisible) {
  const int h = Open(23, 80, 2, 2, 24, 79);
  WinSetFrame(tk, h, 2, 15, 1);
  WinLocate(tk, h, 5, 1);
  std::string typed;
  for (int i = 0; i < 80; ++i) typed += static_cast<char>('A' + i % 26);
  pc.Type(typed);
  pc.Press(ExtendedKey(scan::kHome));
  pc.Press(ExtendedKey(scan::kEnd));
  pc.Press(kEnter);
  std::vector<int> scrollCols;
  std::vector<pc::Cursor> cursors;
  pc.onPresent = [&](const support::ScriptedPc& p) {
    // Records the state at each poll, before the next key is taken, so entry n shows the effect of
    // the first n keys.
    int row = 0, col = 0;
    WinGetScroll(tk, h, row, col);
    scrollCols.push_back(col);
    cursors.push_back(p.video.cursor);
  };
  pc.bios.keyboardFlags = pc::kInsertBit;
  std::string text, key;
  WindowInput(tk, h, "", kEndKeys, 80, text, key);
  pc.onPresent = nullptr;

  EXPECT_EQ(text, typed.substr(0, 79)) << "the field never reaches the last column";
  // 80 letters, Home, End and Enter.
  ASSERT_EQ(scrollCols.size(), 83u);  // one poll before each key
  // After n letters the cursor stands in column n + 1, and 78 columns are visible. Column 78 still
  // fits with origin 1; columns 79 and 80 need origins 2 and 3.
  EXPECT_EQ(scrollCols[77], 1) << "cursor in column 78, the last visible";
  EXPECT_EQ(scrollCols[78], 2) << "cursor in column 79";
  EXPECT_EQ(scrollCols[79], 3) << "cursor in column 80";
  EXPECT_EQ(scrollCols[80], 3) << "the 80th key is ignored";
  EXPECT_EQ(scrollCols[81], 1) << "Home pans back";
  EXPECT_EQ(scrollCols[82], 3) << "End pans again";
  // With origin 3, buffer column 80 lies 77 cells into the viewport, which starts at screen column
  // 1 counted from 0.
  EXPECT_EQ(cursors[79].col, 78) << "cursor in the viewport's last column";
  EXPECT_EQ(cursors[81].col, 1);
  EXPECT_EQ(cursors[79].row, 5);

  std::string shown;
  for (int c = 1; c <= 78; ++c) shown += static_cast<char>(pc.video.at(5, c).ch);
  // Origin 3 starts at the third letter. 77 letters remain up to the 79th, and the blank is the
  // buffer's last column, where the cursor stands.
  EXPECT_EQ(shown, typed.substr(2, 77) + " ");
  EXPECT_EQ(pc.video.at(5, 79).ch, 0xBA) << "the frame stays in place";
}

}  // namespace
}  // namespace window
