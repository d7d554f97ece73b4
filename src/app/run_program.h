// The program's entry: splits the command tail, runs the one mode it names
// and ends the run with that mode's last screen, or its lines.
#pragma once

#include <span>
#include <string_view>

#include "host/host.h"
#include "pc/pc.h"
#include "shell/console.h"
#include "shell/outcome.h"

namespace app {

// Runs the program on a machine and its host until it ends; gives how it
// ended.
shell::Outcome RunProgram(pc::Pc& pc, host::Host& host);

// The last screen of a run that ended with outcome: the command summary,
// the failure's message (also given to the host's failure report), or what
// the mode left on the screen; or, for a Linux command, its lines on
// standard output and error. The warnings go to standard error: before a
// Linux command's lines, after a screen (which ends the output first).
void FinishRun(host::Host& host, shell::Console& console, const shell::Outcome& outcome,
               std::string_view credit);

// An exit status: what it tells a calling script (English, for --help) and
// the outcomes that end with it.
struct ExitStatusMeaning {
  const char* meaning;
  std::span<const shell::Outcome::Kind> kinds;
};

// The exit statuses, from 0 in order. A run of another program (kRan, /D's
// DOSBox) ends with that program's status instead.
std::span<const ExitStatusMeaning> ExitStatuses();

// The exit status that tells a calling script how the run ended.
int ExitStatus(const shell::Outcome& outcome);

}  // namespace app
