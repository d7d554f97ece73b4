// /X --format ans: the four screens of a generated program as ANSI art, in
// their colours, for the text-art tools and DOS's ANSI.SYS, or in UTF-8 for
// a terminal.
#pragma once

#include <string>

#include "comout/com_image.h"
#include "comout/unicode_text.h"
#include "pc/dos.h"
#include "shell/outcome.h"
#include "shell/result.h"

namespace picture {

// The screens of pages 1 to 4 one under the other, 100 rows of 80 cells:
// each cell's character byte, after the graphic rendition (SGR) of its
// attribute where it changes: 0, then 1 for a bright foreground and 5 for
// blink, the foreground 30 to 37 and the background 40 to 47. In code page
// 857 a full row needs no line end, as ANSI.SYS goes on at the next row by
// itself: none stands in the file. NUL is written as a blank, which shows
// alike; a byte the viewers act on (comout::ViewersActOn) is refused with
// its page, row and column. In UTF-8, each byte is the character the PC
// shows for it, and each row ends in the reset and LF, so that a terminal
// of any width shows the rows. Both end in the reset.
shell::Result<std::string> AnsiScreens(const comout::ComImage& image, bool utf8);

// /X IN [OUT] --format ans: AnsiScreens in PROGRAM.ANS; in code page 857 a
// SAUCE record of ANSI art 80 columns wide and 100 rows deep follows, in
// UTF-8 none.
shell::Outcome WriteAnsiText(host::Files& dos, const comout::TextCommand& command);

}  // namespace picture
