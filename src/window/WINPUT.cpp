/*
 * Lets the user edit one line of text in place in a window. WindowInput measures the field, shows
 * the text and then takes one key at a time: a key in the EndKeys sets ends the input, and the
 * others go to Field, which changes the caller's string and redraws. The string, the position in
 * it and the window's cursor have to agree, so each edit places the cursor again before it shows
 * the screen. Cursor size and insert state are put back at the end.
 */
#include "window/WINPUT.h"

#include "window/window_output.h"
#include "window/window_table.h"

namespace window {

namespace {

constexpr std::uint8_t kInsertBit = pc::kInsertBit;

// One call's field: where it starts, how long it may grow, where the cursor is.
struct Field {
  Toolkit& tk;
  int handle;
  int row0 = 0;
  int col0 = 0;
  int viewCols = 0;
  int maxLen = 0;
  std::string& text;
  int pos = 0;

  bool InsertMode() const { return (tk.pc.bios.keyboardFlags & kInsertBit) != 0; }

  void MoveCursor() { WinLocate(tk, handle, row0, col0 + pos); }

  // Pans the viewport to the cursor column, shows the mode's cursor shape
  // and the screen.
  void Show() {
    // Scrolls sideways only as far as needed: with 10 columns in view from column 0, a cursor at
    // column 12 scrolls to 3, so that columns 3 to 12 show.
    int sr = 0;
    int sc = 0;
    WinGetScroll(tk, handle, sr, sc);
    const int x = col0 + pos;
    if (x < sc) {
      WinSetScroll(tk, handle, sr, x);
    } else if (x > sc + viewCols - 1) {
      WinSetScroll(tk, handle, sr, x - viewCols + 1);
    }
    WinSetCursorSize(tk, handle, InsertMode() ? 3 : 1);
    WinRefresh(tk);
  }

  void Left() {
    if (pos == 0) return;
    --pos;
    MoveCursor();
    Show();
  }

  void Right() {
    // The position may stand one past the last character, where typing appends.
    if (pos >= static_cast<int>(text.size())) return;
    ++pos;
    MoveCursor();
    Show();
  }

  void Home() {
    pos = 0;
    MoveCursor();
    Show();
  }

  void End() {
    pos = static_cast<int>(text.size());
    MoveCursor();
    Show();
  }

  // Removes the character at the cursor and blanks the cell freed at the end.
  void Delete() {
    if (text.empty()) return;
    if (pos < static_cast<int>(text.size())) text.erase(pos, 1);
    WinLocate(tk, handle, row0, col0);
    WinPrint(tk, handle, text);
    WinPrint(tk, handle, " ");
    MoveCursor();
    Show();
  }

  void Backspace() {
    if (pos == 0) return;
    // Stepping back first makes Delete take the character before the cursor.
    --pos;
    MoveCursor();
    Delete();
  }

  void Type(char c, std::string_view allowed) {
    if (static_cast<int>(text.size()) >= maxLen) return;
    if (!allowed.empty() && allowed.find(c) == std::string_view::npos) return;
    // At the end of the text there is nothing to overwrite, so the character is added in either
    // mode.
    if (InsertMode() || pos >= static_cast<int>(text.size())) {
      text.insert(text.begin() + pos, c);
    } else {
      text[pos] = c;
    }
    WinLocate(tk, handle, row0, col0);
    WinPrint(tk, handle, text);
    ++pos;
    MoveCursor();
    Show();
  }

  void Extended(std::uint8_t scanCode) {
    switch (scanCode) {
      case pc::scan::kHome: return Home();
      case pc::scan::kLeft: return Left();
      case pc::scan::kRight: return Right();
      case pc::scan::kEnd: return End();
      case pc::scan::kIns: return Show();  // the keyboard already toggled the state
      case pc::scan::kDel: return Delete();
      default: return;
    }
  }

  void Control(std::uint8_t code) {
    // Adding 64 turns a control byte into its letter: 8, the backspace code, becomes 'H'.
    switch (code + 64) {
      case 'D': return Right();
      case 'G': return Delete();
      case 'H': return Backspace();
      case 'S': return Left();
      case 'V':
        tk.pc.bios.keyboardFlags ^= kInsertBit;
        return Show();
      default: return;
    }
  }
};

}  // namespace

EndKeys::EndKeys(std::string_view oneByteKeys, std::initializer_list<std::uint8_t> scanCodes) {
  // The cast keeps characters above 127 from becoming negative indexes where char is signed.
  for (const char c : oneByteKeys) bytes_.set(static_cast<std::uint8_t>(c));
  for (const std::uint8_t code : scanCodes) scanCodes_.set(code);
}

bool EndKeys::Ends(std::string_view key) const {
  if (key.size() == 1) return bytes_.test(static_cast<std::uint8_t>(key[0]));
  const int scanCode = pc::ScanCodeOf(key);
  return scanCode >= 0 && scanCodes_.test(static_cast<std::uint8_t>(scanCode));
}

void WindowInput(Toolkit& tk, int handle, std::string_view allowed, const EndKeys& endKeys,
                 int maxLength, std::string& text, std::string& key) {
  const std::uint8_t insertOnEntry = tk.pc.bios.keyboardFlags & kInsertBit;
  int cursorSize = 0;
  int row0 = 0;
  int col0 = 0;
  int viewRows = 0;
  int viewCols = 0;
  int rows = 0;
  int cols = 0;
  WinGetCursorSize(tk, handle, cursorSize);
  WinGetCursor(tk, handle, row0, col0);
  WinGetViewSize(tk, handle, viewRows, viewCols);
  WinGetSize(tk, handle, rows, cols);

  int maxLen = cols - col0;
  // With 80 columns and the cursor at 70 there is room for 10: a maxLength of 4 gives 4, while 20
  // or 0 gives 10.
  if (maxLength >= 1 && maxLength <= cols - col0) maxLen = maxLength;
  if (maxLen <= 0) return;

  if (static_cast<int>(text.size()) > maxLen) text.resize(maxLen);
  text.reserve(maxLen);  // typing then never allocates
  key.clear();
  Field field{tk, handle, row0, col0, viewCols, maxLen, text};

  int top = 0;
  WinGetTop(tk, top);
  if (top != handle) WinToFront(tk, handle);
  WinPrint(tk, handle, text);
  WinLocate(tk, handle, row0, col0);
  field.Show();

  while (key.empty()) {
    std::string k;
    while (k.empty()) k = tk.pc.PollKey();
    // Tested before the editing keys, so an arrow or control key can also end the input without
    // editing anything.
    if (endKeys.Ends(k)) {
      key = std::move(k);
      break;
    }
    const auto code = static_cast<std::uint8_t>(k.back());
    if (pc::ScanCodeOf(k) >= 0) {
      field.Extended(code);
    } else if (code < ' ') {
      field.Control(code);
    } else {
      field.Type(k[0], allowed);
    }
    WinRefresh(tk);
  }

  WinSetCursorSize(tk, handle, cursorSize);
  WinRefresh(tk);
  // Only the insert bit goes back to its value on entry; the other flags keep what they have now.
  tk.pc.bios.keyboardFlags =
      static_cast<std::uint8_t>((tk.pc.bios.keyboardFlags & ~kInsertBit) | insertOnEntry);
}

}  // namespace window
