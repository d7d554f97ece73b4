// The gate in front of the presenter: the interactive mode needs all 80 x 25
// cells in view. A smaller terminal is asked to grow; if it does not, a
// message names both sizes until the user makes room or gives up.
#pragma once

#include <string>

#include "terminal/terminal_io.h"

namespace terminal {

bool Fits(WindowSize size);

// The message for a terminal of this size; the cursor ends below it.
std::string SizeMessage(WindowSize size);

// Asks a terminal smaller than 80 x 25 to grow and waits a moment for the
// new size; true when it came. The old size is then given back at the end.
bool AskToGrow(TerminalIo& io);

// Shows the message until the terminal holds 80 x 25 again: true then, and
// false when the user gave up with Esc or Ctrl+C (the message stays). No key
// typed meanwhile reaches the program.
bool WaitForRoom(TerminalIo& io);

}  // namespace terminal
