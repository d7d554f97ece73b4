#include "editor/session.h"

#include "window/VWSQ.h"
#include "window/window_table.h"

namespace editor {

namespace {

constexpr std::string_view kShadowText = "\xFF";
constexpr int kShadowFg = 8;
constexpr int kShadowBg = 0;

}  // namespace

int OpenScreenWindow(Session& s, int rows, int cols, int top, int left, int bottom, int right) {
  int handle = window::kNoWindow;
  window::OpenWindow(s.tk, rows, cols, top, left, bottom, right, handle, s.fileError);
  return s.fileError == 0 ? handle : window::kNoWindow;
}

std::string WaitForEndKey(Session& s, const window::EndKeys& endKeys) {
  for (;;) {
    std::string key = s.pc.PollKey();
    if (endKeys.Ends(key)) return key;
  }
}

void SetShadow(Session& s, int handle) { window::WinSetShadow(s.tk, handle, kShadowText, kShadowFg, kShadowBg); }

}  // namespace editor
