// Writes the document typed in the editor as a generated program.
#pragma once

#include <string_view>

#include "comout/page_set.h"
#include "shell/console.h"

namespace comout {

enum class WriteResult {
  kWritten,  // the command summary is on the screen; the program ends
  kFailed,   // the reason is on the screen; the document is kept
};

// Copies the working page over page 4 and writes the program to
// baseName.COM, replacing a file of that name, then shows the command
// summary. fileError is the run's shared error: when it is already nonzero
// no file is opened. A failure prints its message with the code, beeps and
// removes a file left incomplete.
WriteResult WriteComFile(shell::Console& console, PageSet& pages, const WorkPage& workPage,
                         std::string_view baseName, std::string_view credit, int& fileError);

}  // namespace comout
