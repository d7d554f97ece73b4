/*
 * Writes and edits the cells of a window's buffer and keeps the cursor and viewport offsets that
 * go with it. Printing sends each byte through PutChar, which acts on control characters itself
 * and hands the rest to Store; both break lines through LineBreak. The operations that take a
 * handle return at once when Accepted refuses it, and the caller's output variables then keep
 * their values. Rows and columns are 1-based in the parameters and 0-based in the record.
 */
#include "window/window_output.h"

#include <algorithm>

namespace window {

namespace {

bool InByteRange(int v) { return v >= 1 && v <= 255; }

// The attribute is mapped when the cell is written, while textAttr keeps the unmapped colours, so
// WinGetColor returns what was set even under monochrome mapping.
Cell Blank(const Toolkit& tk, const WindowRecord& w) {
  return Cell{' ', DisplayAttribute(tk, w.textAttr)};
}

// Start of buffer row r.
std::vector<Cell>::iterator RowStart(WindowRecord& w, int r) {
  return w.buffer.begin() + static_cast<std::ptrdiff_t>(r) * w.columns;
}

void LineBreak(const Toolkit& tk, WindowRecord& w) {
  w.cursorCol = 0;
  if (w.cursorRow + 1 < w.rows) {
    ++w.cursorRow;
    return;
  }
  if (w.scrolling == 0) return;  // the last row is overwritten from its start
  // Rows 1 to the end move up by one; the forward copy is right for the overlap because the target
  // lies before the source. With a single row nothing moves and the fill blanks it.
  std::copy(RowStart(w, 1), w.buffer.end(), w.buffer.begin());
  std::fill(RowStart(w, w.rows - 1), w.buffer.end(), Blank(tk, w));
}

// Stores c at the cursor and advances, breaking the line at the row's end.
void Store(const Toolkit& tk, WindowRecord& w, std::uint8_t c) {
  *(RowStart(w, w.cursorRow) + w.cursorCol) = Cell{c, DisplayAttribute(tk, w.textAttr)};
  // The break comes right after the last column is filled, so cursorCol stays below columns and
  // the next Store has a valid cell.
  if (w.cursorCol + 1 >= w.columns) {
    LineBreak(tk, w);
  } else {
    ++w.cursorCol;
  }
}

void PutChar(Toolkit& tk, WindowRecord& w, std::uint8_t c) {
  switch (c) {
    case 7:
    case 11:
      tk.pc.Teletype(c);
      return;
    case 8:
      if (w.cursorCol != 0) --w.cursorCol;
      return;
    case 9:
      // In the last column a tab is a plain line break and stores no blank.
      if (w.cursorCol + 1 >= w.columns) {
        LineBreak(tk, w);
        return;
      }
      // The count is fixed before the first blank is stored, since Store moves cursorCol. From
      // column 5 it is 8 - 5 = 3, which ends at column 8.
      for (int n = 8 - w.cursorCol % 8; n > 0; --n) Store(tk, w, ' ');
      return;
    case 10: {
      // LineBreak sets the column to 0, so it is saved and put back: a line feed only goes down,
      // and byte 13 is what returns to column 0.
      const std::uint8_t col = w.cursorCol;
      LineBreak(tk, w);
      w.cursorCol = col;
      return;
    }
    case 12:
      // The cursor stays where it is, as in WinClear.
      std::fill(w.buffer.begin(), w.buffer.end(), Blank(tk, w));
      return;
    case 13:
      w.cursorCol = 0;
      return;
    default:
      Store(tk, w, c);
  }
}

}  // namespace

void WinSetColor(Toolkit& tk, int handle, int fg, int bg) {
  if (!Accepted(tk, handle)) return;
  tk.windowTable[handle].textAttr = pc::TextAttribute(fg, bg);
}

void WinGetColor(const Toolkit& tk, int handle, int& fg, int& bg) {
  if (!Accepted(tk, handle)) return;
  DecodeAttribute(tk.windowTable[handle].textAttr, fg, bg);
}

void WinClear(Toolkit& tk, int handle) {
  if (!Accepted(tk, handle)) return;
  WindowRecord& w = tk.windowTable[handle];
  std::fill(w.buffer.begin(), w.buffer.end(), Blank(tk, w));
}

void WinPrint(Toolkit& tk, int handle, std::string_view text) {
  if (!Accepted(tk, handle)) return;
  WindowRecord& w = tk.windowTable[handle];
  for (const char c : text) PutChar(tk, w, static_cast<std::uint8_t>(c));
}

void WinPrintLine(Toolkit& tk, int handle, std::string_view text) {
  if (!Accepted(tk, handle)) return;
  WinPrint(tk, handle, text);
  // This break is added to one that Store may have made: 80 characters from column 0 of an
  // 80-column window already end on the next row, and a further row is then passed.
  LineBreak(tk, tk.windowTable[handle]);
}

void WinLocate(Toolkit& tk, int handle, int row, int col) {
  if (!Accepted(tk, handle)) return;
  WindowRecord& w = tk.windowTable[handle];
  if (!InByteRange(row) || row > w.rows) return;
  // The row is stored before the column is tested, which is how a refused column still moves the
  // cursor to the new row.
  w.cursorRow = static_cast<std::uint8_t>(row - 1);
  if (InByteRange(col) && col <= w.columns) w.cursorCol = static_cast<std::uint8_t>(col - 1);
}

void WinGetCursor(const Toolkit& tk, int handle, int& row, int& col) {
  if (!Accepted(tk, handle)) return;
  row = tk.windowTable[handle].cursorRow + 1;
  col = tk.windowTable[handle].cursorCol + 1;
}

void WinSetCursorSize(Toolkit& tk, int handle, int lines) {
  if (!Accepted(tk, handle)) return;
  // Only the low byte counts, then the cell height caps it: 300 becomes 44 and, with 8-line cells,
  // 8. PlaceCursor relies on the cap when it subtracts the size from the cell height.
  tk.windowTable[handle].cursorSize = static_cast<std::uint8_t>(std::min(lines & 0xFF, tk.cellHeight));
}

void WinGetCursorSize(const Toolkit& tk, int handle, int& lines) {
  if (!Accepted(tk, handle)) return;
  lines = tk.windowTable[handle].cursorSize;
}

void WinGetSize(const Toolkit& tk, int handle, int& rows, int& cols) {
  if (!Accepted(tk, handle)) return;
  rows = tk.windowTable[handle].rows;
  cols = tk.windowTable[handle].columns;
}

void WinGetViewSize(const Toolkit& tk, int handle, int& rows, int& cols) {
  if (!Accepted(tk, handle)) return;
  rows = tk.windowTable[handle].viewRows;
  cols = tk.windowTable[handle].viewColumns;
}

void WinGetScroll(const Toolkit& tk, int handle, int& row, int& col) {
  if (!Accepted(tk, handle)) return;
  row = tk.windowTable[handle].scrollRow + 1;
  col = tk.windowTable[handle].scrollCol + 1;
}

void WinSetScroll(Toolkit& tk, int handle, int row, int col) {
  if (!Accepted(tk, handle) || !InByteRange(row) || !InByteRange(col)) return;
  WindowRecord& w = tk.windowTable[handle];
  // A 25-row buffer with a 10-row viewport allows an offset up to 15, so row 16 is the last one
  // accepted. A refused column still leaves the new row in force.
  if (row - 1 > w.rows - w.viewRows) return;
  w.scrollRow = static_cast<std::uint8_t>(row - 1);
  if (col - 1 <= w.columns - w.viewColumns) w.scrollCol = static_cast<std::uint8_t>(col - 1);
}

void WinSetScrolling(Toolkit& tk, int handle, int flag) {
  if (!Accepted(tk, handle)) return;
  tk.windowTable[handle].scrolling = flag != 0 ? 1 : 0;
}

void WinGetScrolling(const Toolkit& tk, int handle, int& flag) {
  if (!Accepted(tk, handle)) return;
  flag = tk.windowTable[handle].scrolling != 0 ? -1 : 0;
}

void WinDeleteChar(Toolkit& tk, int handle) {
  if (!Accepted(tk, handle)) return;
  WindowRecord& w = tk.windowTable[handle];
  const auto row = RowStart(w, w.cursorRow);
  std::copy(row + w.cursorCol + 1, row + w.columns, row + w.cursorCol);
  *(row + w.columns - 1) = Blank(tk, w);
}

void WinInsertChar(Toolkit& tk, int handle) {
  if (!Accepted(tk, handle)) return;
  WindowRecord& w = tk.windowTable[handle];
  const auto row = RowStart(w, w.cursorRow);
  // The cells move right over themselves, so the copy must run from the end; a forward copy would
  // repeat the cursor cell along the row.
  std::copy_backward(row + w.cursorCol, row + w.columns - 1, row + w.columns);
  *(row + w.cursorCol) = Blank(tk, w);
}

void WinDeleteLine(Toolkit& tk, int handle) {
  if (!Accepted(tk, handle)) return;
  WindowRecord& w = tk.windowTable[handle];
  // On the last row the source range is empty and only the fill below acts. The cursor keeps its
  // place.
  std::copy(RowStart(w, w.cursorRow + 1), w.buffer.end(), RowStart(w, w.cursorRow));
  std::fill(RowStart(w, w.rows - 1), w.buffer.end(), Blank(tk, w));
}

void WinInsertLine(Toolkit& tk, int handle) {
  if (!Accepted(tk, handle)) return;
  WindowRecord& w = tk.windowTable[handle];
  std::copy_backward(RowStart(w, w.cursorRow), RowStart(w, w.rows - 1), w.buffer.end());
  std::fill(RowStart(w, w.cursorRow), RowStart(w, w.cursorRow + 1), Blank(tk, w));
}

// The switch does not convert cells already in a buffer. Frame, title and shadow colours are
// mapped during composition, so they follow it at the next WinRefresh.
void WinSetMono(Toolkit& tk, int flag) { tk.monoMapping = flag != 0; }

void WinSetSnowCheck(Toolkit& tk, int flag) { tk.snowCheck = flag != 0; }

}  // namespace window
