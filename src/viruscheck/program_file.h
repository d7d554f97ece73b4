// The program's own executable as the self-check reads it, and the one-line
// reports of a file that is found but cannot be read.
#pragma once

#include "shell/byte_file.h"
#include "shell/console.h"

namespace viruscheck {

// Opens the executable in the current directory. When that fails it shows
// the open error line, beeps and returns false.
bool OpenProgramFile(shell::Console& console, shell::ByteFile& file);

// Shows the read error line with its DOS code, on a line of its own, and
// beeps.
void ReportReadError(shell::Console& console, int error);

}  // namespace viruscheck
