// The two yes/no windows: the save question, asked on the last line of page
// 4, and the exit question, asked by Esc at the name prompt or in the editor.
#pragma once

#include "editor/step.h"
#include "shell/outcome.h"

namespace editor {

struct Session;

// " EVET " writes the program; " HAYIR " or Esc goes back to page 1, line 1.
Step SaveQuestion(Session& s);

// " EVET " leaves for DOS through the command summary, nothing written;
// " HAYIR " or Esc goes back to where Esc was pressed.
Step ExitQuestion(Session& s);

// After a save that failed: shows why in a box in the middle of the screen,
// waits for a key and goes back to page 1, line 1, so that no typing is
// lost; the next save question's window sets the shared error afresh. The
// session remembers that a save failed.
Step SaveFailed(Session& s, const shell::Message& message);

}  // namespace editor
