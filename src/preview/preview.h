// /G: a generated program shown in the terminal as a PC runs it, through the
// same machine model as the rest of the program.
#pragma once

#include <string>

#include "platform/pc.h"
#include "shell/outcome.h"

namespace preview {

// Reads the program at path (as the shell gave it) and does on the machine
// what its viewer code does: shows page 1, Down and Up page round the four
// pages, Esc leaves a blank screen, any other key beeps. A file that is no
// generated program is refused; without a terminal one line says so.
shell::Outcome PreviewProgram(platform::Pc& pc, const std::string& path);

}  // namespace preview
