// /H: a generated program as one self-contained web page that shows it as a
// PC does, in a canvas drawn with the PC's own font.
#pragma once

#include <string>

#include "picture/drawing.h"
#include "platform/dos.h"
#include "shell/outcome.h"

namespace picture {

// /H IN [OUT] [--cell 8|9]: the generated program IN as the HTML file OUT
// (by default IN's name with ".html" beside it). The page needs nothing but
// itself: its canvas shows page 1 as /P draws it (in cells 8 dots wide, or
// 9 with --cell 9), Down and Up turn the pages, Escape blanks the screen
// for good and any other key beeps; the pages' text, as /X writes it, stands
// below, and the title is IN's file name. The glyphs come from the font at
// fontPath.
shell::Outcome WriteWebPage(platform::Dos& dos, const DrawingRequest& request, const std::string& fontPath);

}  // namespace picture
