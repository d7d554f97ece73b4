// The command summary: the last screen of most runs.
#pragma once

#include <string_view>

#include "shell/console.h"

namespace shell {

// Clears the screen, lists the switches under the two credit lines and
// leaves the cursor on row 24, where the DOS prompt comes back.
void CommandSummary(Console& console, std::string_view credit);

}  // namespace shell
