// What the terminal is sent to show video memory: CP857 glyphs as UTF-8, the
// 16 VGA colours, blink, and the hardware cursor.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/pc.h"

namespace platform {

enum class ColorMode { kTrueColor, kPalette, kMono };

// TERM, COLORTERM and NO_COLOR decide: 24-bit colour, the 16 palette
// entries, or none. NO_COLOR set and not empty means none.
ColorMode ColorModeFor(const char* term, const char* colorterm, const char* noColor);

// The UTF-8 form of the glyph the PC shows for a byte.
std::string_view GlyphUtf8(std::uint8_t ch);

// The ANSI colour number (0..15) of a BIOS colour: red and blue swap.
constexpr int AnsiColor(int bios) { return (bios & 0b1010) | ((bios & 1) << 2) | ((bios & 4) >> 2); }

// Appends the SGR sequence that selects a text attribute.
void AppendAttribute(std::string& out, std::uint8_t attr, ColorMode mode);

// Appends what turns a terminal showing `shown` into one showing `wanted`:
// only the changed cells, with short moves, then the cursor. With shown ==
// nullptr every cell is drawn. Cells outside termRows x termCols are left out.
void AppendFrame(std::string& out, const VideoMemory* shown, const VideoMemory& wanted,
                 ColorMode mode, int termRows, int termCols);

// The screen as plain UTF-8 lines, trailing blanks and trailing empty rows
// left out.
std::string PlainText(const VideoMemory& video);

}  // namespace platform
