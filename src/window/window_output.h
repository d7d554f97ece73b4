// Cell-level operations: colours, clearing, printing with the control
// character rule, cursor, viewport panning, inserting and deleting cells and
// rows, and the toolkit-wide monochrome and retrace switches. They change
// only the window's record and buffer; WinRefresh shows the result.
#pragma once

#include <string_view>

#include "window/toolkit.h"

namespace window {

// Text attribute from a colour pair.
void WinSetColor(Toolkit& tk, int handle, int fg, int bg);
// Colour pair of the text attribute (fg + 16 when blinking, bg 0..7).
void WinGetColor(const Toolkit& tk, int handle, int& fg, int& bg);
// Every cell a blank in the text attribute; the cursor stays.
void WinClear(Toolkit& tk, int handle);
// Writes text at the cursor, byte by byte through the character rule.
void WinPrint(Toolkit& tk, int handle, std::string_view text);
// WinPrint, then a line break.
void WinPrintLine(Toolkit& tk, int handle, std::string_view text);
// Cursor to buffer (row, col); a refused column keeps the column, a refused row changes nothing.
void WinLocate(Toolkit& tk, int handle, int row, int col);
// Cursor position in the buffer.
void WinGetCursor(const Toolkit& tk, int handle, int& row, int& col);
// Cursor height in scan lines, at most CellHeight; 0 hides it.
void WinSetCursorSize(Toolkit& tk, int handle, int lines);
// Cursor height in scan lines.
void WinGetCursorSize(const Toolkit& tk, int handle, int& lines);
// Buffer rows and columns.
void WinGetSize(const Toolkit& tk, int handle, int& rows, int& cols);
// Viewport rows and columns.
void WinGetViewSize(const Toolkit& tk, int handle, int& rows, int& cols);
// Buffer cell shown at the viewport's top-left corner.
void WinGetScroll(const Toolkit& tk, int handle, int& row, int& col);
// Pans the viewport so that buffer (row, col) shows at its top-left corner, where it fits.
void WinSetScroll(Toolkit& tk, int handle, int row, int col);
// Whether a line break on the last row scrolls the buffer up.
void WinSetScrolling(Toolkit& tk, int handle, int flag);
// flag = -1 when scrolling is on, else 0.
void WinGetScrolling(const Toolkit& tk, int handle, int& flag);
// Removes the cell at the cursor from its row; a blank comes in at the row's end.
void WinDeleteChar(Toolkit& tk, int handle);
// Inserts a blank at the cursor; the row's last cell is lost.
void WinInsertChar(Toolkit& tk, int handle);
// Removes the cursor row; a blank row comes in at the bottom.
void WinDeleteLine(Toolkit& tk, int handle);
// Inserts a blank row at the cursor row; the last row is lost.
void WinInsertLine(Toolkit& tk, int handle);
// Monochrome mapping of written attributes on (nonzero) or off.
void WinSetMono(Toolkit& tk, int flag);
// Waiting for the retrace before each video memory cell on (nonzero) or off.
void WinSetSnowCheck(Toolkit& tk, int flag);

}  // namespace window
