// /D: a generated program run in DOSBox, as a PC with the Turkish keyboard
// and code page 857 runs it.
#pragma once

#include <string>
#include <string_view>

#include "host/files.h"
#include "shell/outcome.h"

namespace preview {

// The name a program gets on DOSBox's drive C:, by the 8.3 rule, from the
// last component of its path up to the first dot: ASCII letters in upper
// case, digits, "-" and "_" kept, every other character "_", at most 8 of
// them, then ".COM". A name DOS keeps for a device (CON, NUL, COM1, ...)
// gets one "_" more, and an empty name is PROGRAM.
std::string DosName(std::string_view path);

// DOSBox's configuration for a run of the program dosName in its working
// folder: no sound, no aspect correction, a window of the screen's 640 x
// 400 dots; then the Turkish keyboard with code page 857, the folder as
// drive C:, the program, and the end of DOSBox when the program ends.
std::string DosboxConfiguration(std::string_view dosName);

// /D PROGRAM [--dosbox DOSBOX]: runs the generated program at path (as the
// shell gave it) in the DOSBox that dosbox names (a path, or a name on
// PATH), a copy of it in a private folder of its own, and ends with
// DOSBox's exit status; what DOSBox writes is shown, on standard error, only
// where it failed, also where it said so and ended with 0. Without a display
// for its window, or where DOSBox cannot be started, one line says so, as a
// mode that cannot run here. A file that is no generated program is refused.
shell::Outcome RunInDosbox(host::Files& dos, const std::string& path, const std::string& dosbox);

}  // namespace preview
