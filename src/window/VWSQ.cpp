#include "window/VWSQ.h"

#include <cstdint>

#include "window/window_table.h"

namespace window {

// The toolkit takes its buffers from the ordinary allocator, which fails
// cleanly on its own, so nothing is handed over from a reserve first: the
// entry routines only refuse the sizes WinMemNeeded refuses.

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
    err = kSizeRefused;
    return;
  }
  WinInit(tk, rows, cols, err);
}

void OpenWindow(Toolkit& tk, int rows, int cols, int top, int left, int bottom, int right,
                int& handle, int& err) {
  if (!SizeAccepted(rows, cols)) {
    err = kSizeRefused;
    return;
  }
  WinOpen(tk, rows, cols, top, left, bottom, right, handle, err);
}

}  // namespace window
