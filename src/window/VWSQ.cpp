#include "window/VWSQ.h"

#include <cstdint>

#include "window/window_table.h"

namespace window {

// Buffers come from the ordinary allocator, so no memory has to be handed
// over before the toolkit allocates; the size check stays.

void InitWindows(Toolkit& tk, int rows, int cols, int& err) {
  std::int32_t bytes = 0;
  int fail = 0;
  WinMemNeeded(rows, cols, bytes, fail);
  if (fail != 0) {
    err = -1;
    return;
  }
  WinInit(tk, rows, cols, err);
}

void OpenWindow(Toolkit& tk, int rows, int cols, int top, int left, int bottom, int right,
                int& handle, int& err) {
  std::int32_t bytes = 0;
  int fail = 0;
  WinMemNeeded(rows, cols, bytes, fail);
  if (fail != 0) {
    err = -1;
    return;
  }
  WinOpen(tk, rows, cols, top, left, bottom, right, handle, err);
}

}  // namespace window
