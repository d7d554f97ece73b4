#include "editor/page_editor.h"

#include <algorithm>
#include <string>

#include "editor/session.h"
#include "window/WINPUT.h"
#include "window/window_output.h"
#include "window/window_table.h"

namespace editor {

namespace {

using namespace window;
using comout::kLinesPerPage;
using comout::kPageCount;

// "  1. SAYFA " for page 1.
std::string PageTitle(int page) { return "  " + std::to_string(page) + ". SAYFA "; }

// Turns to `to`, standing on `line`.
Step Turn(Session& s, int to, int line) {
  // Runs before the page number changes, because the old number says where the working text is
  // stored.
  TurnPage(s.pages, s.workPage, s.editor.page, to);
  s.editor.page = to;
  s.editor.line = line;
  return Step::kShowPage;
}

// Where a line's change ends once it turned `from` into `to`: the column
// from 0 after the bytes of `to` that differ, or where bytes were taken out.
int ChangeEnd(const std::string& from, const std::string& to) {
  const std::size_t shorter = std::min(from.size(), to.size());
  std::size_t same = 0;
  while (same < shorter && from[same] == to[same]) ++same;
  std::size_t sameAtEnd = 0;
  while (sameAtEnd < shorter - same && from[from.size() - 1 - sameAtEnd] == to[to.size() - 1 - sameAtEnd]) {
    ++sameAtEnd;
  }
  return static_cast<int>(to.size() - sameAtEnd);
}

// The line's input, when it starts, takes the cursor this many columns
// right: the keys that do it wait for it.
void MoveRight(Session& s, int columns) {
  for (int i = 0; i < columns; ++i) s.pc.StoreKey(pc::ExtendedKey(pc::scan::kRight));
}

// Shows the line of a change taken back (or done again, turning `from` into
// `to`), the page turned to it, and the cursor where the change ends.
Step ShowChange(Session& s, const Change& change, const std::string& from, const std::string& to) {
  MoveRight(s, ChangeEnd(from, to));
  if (change.page != s.editor.page) return Turn(s, change.page, change.line);
  s.editor.line = change.line;
  return Step::kShowPage;
}

}  // namespace

void TurnPage(comout::PageSet& pages, comout::WorkPage& workPage, int from, int to) {
  comout::PageLines& left = pages.Page(from);
  const comout::PageLines& entered = pages.Page(to);
  for (int i = 1; i <= kLinesPerPage; ++i) {
    // The line is stored before it is overwritten; with `from` equal to `to` the text therefore
    // survives unchanged.
    left.Line(i) = workPage.Line(i);
    workPage.Line(i) = entered.Line(i);
  }
}

// Loads no text: the working page must already hold page 1.
Step StartEditor(Session& s) {
  s.editor.page = 1;
  s.editor.line = 1;
  const int window = s.editor.window = OpenScreenWindow(s, 23, 80, 2, 2, 24, 79);
  FrameBox(s, window, style::kEditorPage, PageTitle(s.editor.page));
  return Step::kShowPage;
}

Step ShowPage(Session& s) {
  const int window = s.editor.window;
  WinSetTitle(s.tk, window, PageTitle(s.editor.page), style::kEditorPage.title.fg, style::kEditorPage.title.bg);
  SetColors(s, window, style::kEditorPage.text);
  WinClear(s.tk, window);
  for (int i = 1; i <= kLinesPerPage; ++i) {
    WinLocate(s.tk, window, i, 1);
    WinPrint(s.tk, window, s.workPage.Line(i));
  }
  WinRefresh(s.tk);
  return Step::kEditLine;
}

Step EditLine(Session& s) {
  static const EndKeys kEndKeys("\r\x1b", {pc::scan::kDown, pc::scan::kUp, pc::scan::kAltU, pc::scan::kAltE});
  EditorPage& e = s.editor;
  for (;;) {
    WinLocate(s.tk, e.window, e.line, 1);
    std::string key;
    WindowInput(s.tk, e.window, "", kEndKeys, 80, s.workPage.Line(e.line), key);
    if (key.empty()) key = WaitForEndKey(s, kEndKeys);
    if (key == pc::kEscKey) {
      s.exitReturn = ExitReturn::kEditor;
      return Step::kExitQuestion;
    }
    // Alt+U takes the last change back, Alt+E does it again; with none
    // there, the low tone, and the cursor stays.
    const bool undo = pc::IsExtendedKey(key, pc::scan::kAltU);
    if (undo || pc::IsExtendedKey(key, pc::scan::kAltE)) {
      if (const Change* c = undo ? s.changes.Undo() : s.changes.Redo()) {
        return undo ? ShowChange(s, *c, c->after, c->before) : ShowChange(s, *c, c->before, c->after);
      }
      s.pc.Tone(pc::kRefusalHz, pc::kRefusalTicks);
      int row = 0;
      int column = 1;
      WinGetCursor(s.tk, e.window, row, column);
      MoveRight(s, column - 1);
      continue;
    }
    const int line = e.line + (key == pc::kUpKey ? -1 : 1);
    if (key == pc::kEnterKey && line > kLinesPerPage && e.page == kPageCount) return Step::kSaveQuestion;
    if (line < 1) return Turn(s, e.page == 1 ? kPageCount : e.page - 1, kLinesPerPage);
    if (line > kLinesPerPage) return Turn(s, e.page % kPageCount + 1, 1);
    e.line = line;
  }
}

Step BackToFirstPage(Session& s) { return Turn(s, 1, 1); }

}  // namespace editor
