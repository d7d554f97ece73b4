// /P: the pages of a generated program as a PNG picture, each as the
// program shows it on a VGA, drawn with the PC's own font.
#pragma once

#include <string>

#include "host/files.h"
#include "picture/drawing.h"
#include "shell/outcome.h"

namespace picture {

// /P IN [OUT] [--page N] [--cell 8|9]: the four pages of the generated
// program IN, one under the other (or only page N), as the PNG file OUT (by
// default beside IN, its name with ".png", or ".PNG" after a name in
// capitals, as comout::OutputPath makes it), in cells 8 dots wide or, with
// --cell 9, as the VGA's 9-dot cells. The glyphs come from the font at
// fontPath.
shell::Outcome WritePicture(host::Files& dos, const DrawingRequest& request, const std::string& fontPath);

}  // namespace picture
