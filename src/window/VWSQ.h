// Entry routines through which the program starts the window toolkit and
// opens its windows.
#pragma once

#include "window/toolkit.h"

namespace window {

// Starts the toolkit on a rows x cols screen; err as WinInit, or kSizeRefused for a
// size that WinMemNeeded refuses.
void InitWindows(Toolkit& tk, int rows, int cols, int& err);
// Opens a window as WinOpen does; err as WinOpen, or kSizeRefused for a buffer
// size that WinMemNeeded refuses (nothing is opened then).
void OpenWindow(Toolkit& tk, int rows, int cols, int top, int left, int bottom, int right,
                int& handle, int& err);

}  // namespace window
