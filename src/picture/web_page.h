// /H: generated programs as one self-contained web page that shows them as
// a PC does, in a canvas drawn with the PC's own font.
#pragma once

#include <string>
#include <vector>

#include "host/files.h"
#include "picture/drawing.h"
#include "shell/outcome.h"

namespace picture {

// /H IN [OUT] [--cell 8|9]: the generated program IN as the HTML file OUT
// (by default beside IN, its name with ".html", or ".HTML" after a name in
// capitals, as comout::OutputPath makes it). The page needs nothing but
// itself: its canvas shows page 1 as /P draws it (in cells 8 dots wide, or
// 9 with --cell 9), Down and Up (or a click, tap or swipe) turn the pages,
// Escape ends the program, saying so, until a key, a click or a tap starts
// it again, and any other key beeps; the title (IN's file name) and the
// pages' text, as /X writes it, stand in the markup, so that the page
// reads without its script too, and are what it prints. The glyphs come
// from the font at fontPath.
shell::Outcome WriteWebPage(host::Files& dos, const DrawingRequest& request, const std::string& fontPath);

// What a gallery holds and where it goes: the page and the programs as the
// shell passed them, a name and at least one program, as /H's arguments
// are read.
struct GalleryRequest {
  std::string output;
  std::vector<std::string> inputs;  // in the order of the page's list
  int cellWidth = kGlyphWidth;
};

// /H --gallery OUT IN...: the programs IN as one page OUT (".html", or
// ".HTML" after a name in capitals, added to a name without a dot), which
// shows one of them at a time as /H's page does: a list of their names,
// each with a small picture of its page 1, starts one (again, when it is
// the one shown), and so does the address's fragment (#2 for the second,
// or #NAME); the page says so where the fragment names none. The title
// names the program shown. Every program's text stands in a section of its
// own. The font, the colours and the script are in the page once. A file
// that is no generated program is refused, naming it, and nothing is
// written.
shell::Outcome WriteGallery(host::Files& dos, const GalleryRequest& request, const std::string& fontPath);

}  // namespace picture
