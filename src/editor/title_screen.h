// The title screen: the banner, the sliding title box with its two tones,
// and the file-name prompt that leads to the editor.
#pragma once

#include "editor/interactive.h"

namespace editor {

// Starts the window toolkit and draws the title screen; then the prompt.
Step TitleScreen(Session& session);

// Asks for the name of the program to make; the re-entry point of the help
// page and the exit question.
Step PromptLoop(Session& session);

}  // namespace editor
