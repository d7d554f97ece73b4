/*
 * Window helpers shared by the screens: they open a window, give it the common look and read keys
 * when an input field cannot; drawing shows only once the caller refreshes.
 */
#include "editor/session.h"

#include "window/VWSQ.h"
#include "window/window_output.h"
#include "window/window_table.h"

namespace editor {

namespace {

constexpr std::string_view kShadowText = "\xFF";

}  // namespace

int OpenScreenWindow(Session& s, int rows, int cols, int top, int left, int bottom, int right) {
  int handle = window::kNoWindow;
  window::OpenWindow(s.tk, rows, cols, top, left, bottom, right, handle, s.fileError);
  // The error stays in fileError after the return, where the save question and the writer look at
  // it.
  return s.fileError == 0 ? handle : window::kNoWindow;
}

std::string WaitForEndKey(Session& s, const window::EndKeys& endKeys) {
  for (;;) {
    std::string key = s.pc.PollKey();
    // Keys outside the set are dropped and polling goes on.
    if (endKeys.Ends(key)) return key;
  }
}

void FrameBox(Session& s, int handle, const style::Box& box, std::string_view title) {
  window::WinSetFrame(s.tk, handle, box.frame, box.frameColors.fg, box.frameColors.bg);
  window::WinSetTitle(s.tk, handle, title, box.title.fg, box.title.bg);
  window::WinSetShadow(s.tk, handle, kShadowText, style::kShadow.fg, style::kShadow.bg);
  // Set before the clear, which fills the inside in the current colours; later prints use them
  // too.
  SetColors(s, handle, box.text);
  window::WinClear(s.tk, handle);
}

void SetColors(Session& s, int handle, style::Colors colors) {
  window::WinSetColor(s.tk, handle, colors.fg, colors.bg);
}

}  // namespace editor
