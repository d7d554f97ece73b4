// The two yes/no windows: the save question, asked on the last line of page
// 4, and the exit question, asked by Esc at the name prompt or in the editor.
#pragma once

#include "editor/interactive.h"

namespace editor {

// " EVET " writes the program; " HAYIR " or Esc goes back to page 1, line 1.
Step SaveQuestion(Session& session);

// " EVET " leaves for DOS through the command summary, nothing written;
// " HAYIR " or Esc goes back to where Esc was pressed.
Step ExitQuestion(Session& session);

// After a save that failed and said why: waits for a key, clears the error
// and goes back to page 1, line 1, so that no typing is lost.
Step SaveFailed(Session& session);

}  // namespace editor
