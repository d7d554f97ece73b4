// A generated program read back from a file, for the commands that show it,
// turn it into text or open it in the editor.
#pragma once

#include <string>

#include "comout/com_image.h"
#include "host/files.h"
#include "shell/result.h"

namespace comout {

// Reads the file at path (as the shell gave it): the program, or why not,
// when it cannot be read or is no generated program (8518 bytes that begin
// with the viewer stub).
shell::Result<ComImage> ReadProgram(host::Files& dos, const std::string& path);

// Line 1 to 23 of page 1 to 4 of a program: its row of 80 bytes.
std::string_view ProgramLine(const ComImage& image, int page, int line);

}  // namespace comout
