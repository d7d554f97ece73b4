// The interactive mode: the title screen, then the editor's steps one after
// the other until the user leaves or the program is written.
#pragma once

#include <string_view>

#include "comout/page_set.h"
#include "editor/session.h"
#include "host/host.h"
#include "pc/pc.h"
#include "shell/outcome.h"

namespace app {

// Runs one step: the screen it names, or the writing of the program, which
// is followed by the failed save's screen when it could not be written.
// Gives the next step.
editor::Step RunStep(editor::Session& session, editor::Step step);

// Runs the steps from `first` on; gives the summary outcome when the user
// left (with nothing written) or the program was written (with its name),
// and the cannot-run outcome when the user gave up at the size message.
// Meanwhile the host keeps the pages while they hold changes not saved
// (kept_pages.h); giving up, and leaving after a save that failed, write
// them.
shell::Outcome RunSteps(editor::Session& session, host::Host& host, editor::Step first);

// The title screen, then the steps from the name prompt on. A program
// opened from the command line brings its pages, the directory it is written
// back into (a DOS name prefix ending in "/") and the name the prompt offers.
shell::Outcome RunInteractive(pc::Pc& pc, host::Host& host, comout::PageSet& pages,
                              comout::WorkPage& workPage,
                              std::string_view credit, std::string directory = {}, std::string name = {});

}  // namespace app
