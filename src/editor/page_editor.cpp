#include "editor/page_editor.h"

#include "window/VWSQ.h"
#include "window/WINPUT.h"
#include "window/window_output.h"
#include "window/window_table.h"

namespace editor {

namespace {

using namespace window;
using comout::kLinesPerPage;
using comout::kPageCount;

// Whether page b (0 for none) comes right before or right after page a in
// the ring.
bool RingNeighbours(int a, int b) {
  return b >= 1 && (b == a % kPageCount + 1 || a == b % kPageCount + 1);
}

// "  1. SAYFA " for page 1.
std::string PageTitle(int page) { return "  " + std::to_string(page) + ". SAYFA "; }

}  // namespace

Step StartEditor(Session& s) {
  s.currentPage = 1;
  s.currentLine = 1;
  OpenWindow(s.tk, 23, 80, 2, 2, 24, 79, s.editorWindow, s.fileError);
  WinSetFrame(s.tk, s.editorWindow, 1, 1, 3);
  WinSetShadow(s.tk, s.editorWindow, "\xFF", 8, 0);
  return Step::kShowPage;
}

Step ShowPage(Session& s) {
  WinSetTitle(s.tk, s.editorWindow, PageTitle(s.currentPage), 7, 4);
  WinSetColor(s.tk, s.editorWindow, 15, 3);
  WinClear(s.tk, s.editorWindow);
  if (RingNeighbours(s.currentPage, s.previousPage)) {
    comout::PageLines& left = s.pages.Page(s.previousPage);
    const comout::PageLines& entered = s.pages.Page(s.currentPage);
    for (int i = 1; i <= kLinesPerPage; ++i) {
      left.Line(i) = s.workPage.Line(i);
      s.workPage.Line(i) = entered.Line(i);
    }
  }
  for (int i = 1; i <= kLinesPerPage; ++i) {
    WinLocate(s.tk, s.editorWindow, i, 1);
    WinPrint(s.tk, s.editorWindow, s.workPage.Line(i));
  }
  WinRefresh(s.tk);
  return Step::kEditLine;
}

Step EditLine(Session& s) {
  const std::string endScanCodes = s.downKey + s.upKey;
  for (;;) {
    WinLocate(s.tk, s.editorWindow, s.currentLine, 1);
    std::string& line = s.workPage.Line(s.currentLine);
    WindowInput(s.tk, s.editorWindow, "", "\r\x1b", endScanCodes, 80, line, s.key);
    if (s.key == "\x1b") {
      s.exitReturn = ExitReturn::kEditor;
      return Step::kExitQuestion;
    }
    s.currentLine += s.key == s.upKey ? -1 : 1;
    if (s.key == "\r" && s.currentLine == kLinesPerPage + 1 && s.currentPage == kPageCount) {
      return Step::kSaveQuestion;
    }
    if (s.currentLine == 0) {
      s.currentLine = kLinesPerPage;
      s.previousPage = s.currentPage;
      s.currentPage = s.currentPage == 1 ? kPageCount : s.currentPage - 1;
      return Step::kShowPage;
    }
    if (s.currentLine == kLinesPerPage + 1) {
      s.currentLine = 1;
      s.previousPage = s.currentPage;
      s.currentPage = s.currentPage % kPageCount + 1;
      return Step::kShowPage;
    }
  }
}

}  // namespace editor
