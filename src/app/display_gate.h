// The gate in front of the interactive mode: it needs a VGA, a colour text
// mode and a terminal of at least 80 x 25.
#pragma once

#include <string>
#include <string_view>

#include "comout/page_set.h"
#include "host/host.h"
#include "pc/pc.h"
#include "shell/console.h"
#include "shell/outcome.h"

namespace app {

// Refuses adapters older than VGA with the hardware-error screen, restarts
// the program in mode 2 from the monochrome mode 7, and otherwise runs the
// interactive mode once the terminal can show it, with the document, the
// directory and the name of RunInteractive. Gives how the run ended.
shell::Outcome DisplayGate(pc::Pc& pc, host::Host& host, shell::Console& console, comout::PageSet& pages,
                           comout::WorkPage& workPage, std::string_view credit, std::string directory = {},
                           std::string name = {});

}  // namespace app
