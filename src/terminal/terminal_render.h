// What the terminal is sent to show video memory: CP857 glyphs as UTF-8, the
// 16 VGA colours, blink, cursor moves; and the screen as plain text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pc/pc.h"

namespace terminal {

enum class ColorMode { kTrueColor, kPalette, kMono };

// TERM, COLORTERM and NO_COLOR decide: 24-bit colour, the 16 palette
// entries, or none. NO_COLOR set and not empty means none.
ColorMode ColorModeFor(const char* term, const char* colorterm, const char* noColor);

// The UTF-8 form of the glyph the PC shows for a byte.
std::string_view GlyphUtf8(std::uint8_t ch);

// The ANSI colour number (0..15) of a BIOS colour: red and blue swap.
constexpr int AnsiColor(int bios) { return (bios & 0b1010) | ((bios & 1) << 2) | ((bios & 4) >> 2); }

// The terminal's attribute where it is not known.
inline constexpr int kUnknownAttribute = -1;

// Appends the shortest SGR sequence that turns the terminal's attribute
// `from` (kUnknownAttribute: not known) into `to`: a reset followed by all
// that `to` shows, or only what differs from `from`, whichever is shorter;
// nothing where the terminal shows both alike.
void AppendAttribute(std::string& out, int from, std::uint8_t to, ColorMode mode);
// The length of what AppendAttribute appends.
int AttributeLength(int from, std::uint8_t to, ColorMode mode);

// Appends the shortest cursor move from (fromRow, fromCol) to (row, col),
// all from 0: carriage return, line feeds, backspaces, relative moves, an
// absolute row, column or position. A negative fromCol stands for a column
// not known (after the last column, where the cursor waits to wrap), a
// negative fromRow for a position not known. A line feed only moves down to
// a row on the screen, so it never scrolls.
void AppendMove(std::string& out, int fromRow, int fromCol, int row, int col);

// The screen as plain UTF-8 lines, trailing blanks and the empty rows above
// the first text and below the last left out.
std::string PlainText(const pc::VideoMemory& video);

}  // namespace terminal
