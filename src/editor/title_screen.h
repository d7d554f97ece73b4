// The title screen: the banner, the sliding title box with its two tones,
// and the file-name prompt that leads to the editor.
#pragma once

#include <string_view>

#include "editor/step.h"
#include "window/toolkit.h"

namespace editor {

struct Session;

// The title screen's windows, open from the title screen until the editor
// starts.
struct TitleWindows {
  int banner = window::kNoWindow;
  int box = window::kNoWindow;
  int name = window::kNoWindow;
};

// Whether the prompt takes a name: not empty, a name of the current
// directory with no extension (no ".", "/" or "\\"), every character one
// CP857 holds.
bool NameAccepted(std::string_view name);

// Starts the window toolkit and draws the title screen; then the prompt.
Step TitleScreen(Session& s);

// Asks for the name of the program to make; the re-entry point of the help
// page and the exit question.
Step PromptLoop(Session& s);

}  // namespace editor
