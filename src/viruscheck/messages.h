// The messages of /V for the program's executable when it cannot be opened
// or read.
#pragma once

#include "shell/outcome.h"

namespace viruscheck {

shell::Outcome CannotOpen(int error);
shell::Outcome CannotRead(int error);

}  // namespace viruscheck
