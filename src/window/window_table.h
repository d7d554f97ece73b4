// Window-level operations: initialisation, opening and closing, stacking,
// frame, title and shadow, moving, and composing the screen.
// Rows and columns are 1-based; handles are 0..15 (0 = ScreenWindow).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "window/toolkit.h"

namespace window {

// Sets up the ScreenWindow, the ScreenImage and the toolkit-wide values.
// err: 0 or an init_error code.
void WinInit(Toolkit& tk, int rows, int cols, int& err);
// bytes = 2 x rows x cols + 16, fail = 0; fail = -1 for sizes the toolkit refuses.
void WinMemNeeded(int rows, int cols, std::int32_t& bytes, int& fail);
// Opens a rows x cols window shown from screen (top, left) to (bottom, right), topmost.
// err: 0 or an open_error code.
void WinOpen(Toolkit& tk, int rows, int cols, int top, int left, int bottom, int right,
             int& handle, int& err);
// Releases the window; the screen shows it until the next WinRefresh.
void WinClose(Toolkit& tk, int handle);
// Releases every window, the ScreenWindow and the ScreenImage; restores the cursor shape.
void WinShutdown(Toolkit& tk);
// Puts the window on top of the stacking order.
void WinToFront(Toolkit& tk, int handle);
// Handle of the topmost window (0 when none is open).
void WinGetTop(const Toolkit& tk, int& handle);
// Frame style 0..9 and frame colours; a style above 9 changes nothing.
void WinSetFrame(Toolkit& tk, int handle, int style, int fg, int bg);
// Title (first 70 bytes; empty removes it) and title colours.
void WinSetTitle(Toolkit& tk, int handle, std::string_view text, int fg, int bg);
// Shadow character (first byte of text, none when empty; 255 = colour only) and colours.
void WinSetShadow(Toolkit& tk, int handle, std::string_view text, int fg, int bg);
// Moves the viewport's top-left corner to screen (top, left) where it fits.
void WinMove(Toolkit& tk, int handle, int top, int left);
// Composes every shown window into the ScreenImage, copies it to video memory, sets the cursor.
void WinRefresh(Toolkit& tk);
// Sets the 8 characters of frame style 5..9.
void WinSetFrameChars(Toolkit& tk, int style, std::string_view text);
// Copies the 8 characters of frame style 5..9 into text, which must be 8 bytes long.
void WinGetFrameChars(const Toolkit& tk, int style, std::string& text);
// Leaves the window out of composition when flag is nonzero.
void WinSetHidden(Toolkit& tk, int handle, int flag);
// flag = -1 when hidden, else 0.
void WinGetHidden(const Toolkit& tk, int handle, int& flag);
// New viewport size, at most the buffer's size.
void WinSetViewSize(Toolkit& tk, int handle, int rows, int cols);
// Screen position of the viewport's top-left corner.
void WinGetPosition(const Toolkit& tk, int handle, int& top, int& left);
// Frame style and colours.
void WinGetFrame(const Toolkit& tk, int handle, int& style, int& fg, int& bg);
// Title length and colours; copies as much of the title as text already holds.
void WinGetTitle(const Toolkit& tk, int handle, std::string& text, int& length, int& fg,
                 int& bg);
// Shadow colours; the first byte of a non-empty text receives the shadow character.
void WinGetShadow(const Toolkit& tk, int handle, std::string& text, int& fg, int& bg);
// Copies every cell of source into target when both buffers have the same size.
void WinCopy(Toolkit& tk, int source, int target);

}  // namespace window
