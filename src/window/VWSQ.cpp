#include "window/VWSQ.h"

#include <cstdint>

#include "window/window_table.h"

namespace window {

// Buffers come from the ordinary allocator, so no memory has to be handed
// over before the toolkit allocates; the size check stays.

namespace {

bool SizeAccepted(int rows, int cols) {
  std::int32_t bytes = 0;
  int fail = 0;
  WinMemNeeded(rows, cols, bytes, fail);
  return fail == 0;
}

}  // namespace

void InitWindows(Toolkit& tk, int rows, int cols, int& err) {
  if (!SizeAccepted(rows, cols)) {
    err = -1;
    return;
  }
  WinInit(tk, rows, cols, err);
}

void OpenWindow(Toolkit& tk, int rows, int cols, int top, int left, int bottom, int right,
                int& handle, int& err) {
  if (!SizeAccepted(rows, cols)) {
    err = -1;
    return;
  }
  WinOpen(tk, rows, cols, top, left, bottom, right, handle, err);
}

}  // namespace window
