// The page editor: one page of 23 lines at a time in a window over the whole
// screen, the pages forming a ring 1, 2, 3, 4.
#pragma once

#include "comout/page_set.h"
#include "editor/step.h"
#include "window/toolkit.h"

namespace editor {

struct Session;

// The editor's window and where the user stands. While a page is on screen
// its text is in the working page.
struct EditorPage {
  int window = window::kNoWindow;
  int page = 1;  // 1 to 4
  int line = 1;  // 1 to 23
};

// Stores the working page as page `from` and loads page `to` into it: the
// one move the document makes when the editor turns from one page to
// another.
void TurnPage(comout::PageSet& pages, comout::WorkPage& workPage, int from, int to);

// Opens the editor window on page 1, line 1.
Step StartEditor(Session& s);

// Draws the page on screen from the working page.
Step ShowPage(Session& s);

// Edits the current line and acts on the key that ended the editing: Alt+U
// and Alt+E show the line of the change they take back or do again.
Step EditLine(Session& s);

// Turns from page 4, where the save question is asked, to line 1 of page 1.
Step BackToFirstPage(Session& s);

}  // namespace editor
