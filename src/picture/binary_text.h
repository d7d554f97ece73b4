// /X --format bin: the four screens of a generated program as video memory
// holds them, for the text-art tools that show and keep such files.
#pragma once

#include <string>

#include "comout/com_image.h"
#include "comout/unicode_text.h"
#include "host/files.h"
#include "shell/outcome.h"

namespace picture {

// The screens of pages 1 to 4 as the viewer shows them while it waits for a
// key, one under the other: 100 rows of 80 cells, each its character byte
// and then its attribute byte.
std::string BinaryScreens(const comout::ComImage& image);

// /X IN [OUT] --format bin: the screens of the generated program IN in the
// file OUT (by default beside IN, its name with ".bin", or ".BIN" after a
// name in capitals, as comout::OutputPath makes it), in code page 857,
// then Ctrl+Z and a SAUCE record of binary text 80 columns wide, with the
// title, author, group, date and cell width of command.sauce, which binary
// text always has.
shell::Outcome WriteBinaryText(host::Files& dos, const comout::TextCommand& command);

}  // namespace picture
