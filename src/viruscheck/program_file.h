// The program's own executable as the self-check reads it, and the messages
// for a file that is found but cannot be opened or read.
#pragma once

#include "shell/byte_file.h"
#include "shell/outcome.h"

namespace viruscheck {

// Opens the executable in the current directory; 0 or the DOS code.
int OpenProgramFile(shell::ByteFile& file);

shell::Outcome CannotOpen(int error);
shell::Outcome CannotRead(int error);

}  // namespace viruscheck
