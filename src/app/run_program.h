// The program's entry: splits the command tail, runs the one mode it names
// and ends the run with that mode's last screen.
#pragma once

#include <string_view>

#include "platform/pc.h"
#include "shell/console.h"
#include "shell/outcome.h"

namespace app {

// Runs the program on a machine until it ends; gives how it ended.
shell::Outcome RunProgram(platform::Pc& pc);

// The last screen of a run that ended with outcome: the command summary,
// the failure's message, or what the mode left on the screen.
void FinishRun(shell::Console& console, const shell::Outcome& outcome, std::string_view credit);

}  // namespace app
