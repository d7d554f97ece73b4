// /P: the pages of a generated program as a PNG picture, each as the
// program shows it on a VGA, drawn with the PC's own font.
#pragma once

#include <span>
#include <string>

#include "platform/dos.h"
#include "shell/outcome.h"

namespace picture {

// /P IN [OUT] [--page N] [--cell 8|9]: the four pages of the generated
// program IN, one under the other (or with --page only page N, 1 to 4), as
// the PNG file OUT (by default IN's name with ".PNG" beside it), in cells 8
// dots wide or, with --cell 9, as the VGA's 9-dot cells. The options may
// stand anywhere after /P. The glyphs come from the font at fontPath;
// charset is that of the paths.
shell::Outcome WritePicture(platform::Dos& dos, std::span<const std::string> args, const std::string& charset,
                            const std::string& fontPath);

}  // namespace picture
