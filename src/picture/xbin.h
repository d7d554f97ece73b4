// /X --format xb: the four screens of a generated program as an XBin, the
// text-art format that carries its own palette and font, so that a viewer
// that knows no code page 857 draws them as /P does.
#pragma once

#include <string>

#include "comout/com_image.h"
#include "comout/unicode_text.h"
#include "pc/dos.h"
#include "picture/font.h"
#include "shell/outcome.h"

namespace picture {

// The XBin of the screens: "XBIN", Ctrl+Z, 80 columns and 100 rows, cells
// 16 dots high, the flags of a palette and a font (blink in bit 7 of an
// attribute, as the VGA's default mode has it); the 16 VGA colours in 6-bit
// steps; the 256 glyphs of the font; then the cells uncompressed, as
// BinaryScreens gives them.
std::string XbinScreens(const comout::ComImage& image, const Font& font);

// /X IN [OUT] --format xb: XbinScreens in PROGRAM.XB, with the glyphs of
// the font at fontPath, which /P draws with.
shell::Outcome WriteXbin(host::Files& dos, const comout::TextCommand& command, const std::string& fontPath);

}  // namespace picture
