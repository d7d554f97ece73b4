// The help page: a framed window of help text over the title screen, opened
// by "?" at the name prompt and closed by any ordinary key or Down.
#pragma once

#include "editor/step.h"

namespace editor {

struct Session;

// Shows the help text until a key closes it; then back to the prompt.
Step HelpPage(Session& s);

}  // namespace editor
