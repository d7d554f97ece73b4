// The page editor: one page of 23 lines at a time in a window over the whole
// screen, the pages forming a ring 1, 2, 3, 4.
#pragma once

#include "editor/interactive.h"

namespace editor {

// Opens the editor window on page 1, line 1.
Step StartEditor(Session& session);

// Stores the working page as the page just left and loads the page entered
// (when they are ring neighbours), then draws the page.
Step ShowPage(Session& session);

// Edits the current line and acts on the key that ended the editing.
Step EditLine(Session& session);

}  // namespace editor
