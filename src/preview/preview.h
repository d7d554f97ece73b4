// /G: a generated program shown in the terminal as a PC runs it, through the
// same machine model as the rest of the program.
#pragma once

#include <string>

#include "comout/com_image.h"
#include "host/host.h"
#include "pc/pc.h"
#include "shell/outcome.h"

namespace preview {

// Reads the program at path (as the shell gave it) and does on the machine
// what its viewer code does: shows page 1, Down and Up page round the four
// pages, Esc leaves a blank screen, any other key beeps. A file that is no
// generated program is refused; without a terminal one line says so.
shell::Outcome PreviewProgram(pc::Pc& pc, host::Host& host, const std::string& path);

// The screen of page 1 to 4 as the program shows it while it waits for a
// key: the page's text, the status row, the page label, and on page 4 the
// ring's cells blank (they are within a few steps of the page appearing).
// The cursor is off the screen.
pc::VideoMemory PageScreen(const comout::ComImage& image, int page);

}  // namespace preview
