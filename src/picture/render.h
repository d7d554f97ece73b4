// Video memory drawn as a VGA draws its 80 x 25 text mode, with cells of 8
// or 9 by 16 dots: pixels that are indices into the 16 text colours.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "pc/pc.h"
#include "picture/font.h"

namespace picture {

// The VGA's 9-dot cells, 720 x 400 a screen, beside the 8-dot glyphs.
inline constexpr int kWideCellWidth = 9;
inline constexpr int kScreenHeight = pc::kScreenRows * kGlyphHeight;  // 400

// Row-major pixels, each an index into kVgaColours.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

// Line `line` of the cell of character byte ch, cellWidth (8 or 9) dots
// wide: bit cellWidth - 1 is the leftmost dot. The ninth dot repeats the
// eighth for the line-drawing bytes C0h to DFh, as the VGA's attribute
// controller does with line graphics on, so that their lines join across
// cells; for every other byte it is background.
std::uint16_t CellRow(const Font& font, std::uint8_t ch, int line, int cellWidth);

// The screens one under the other, 80 cells of cellWidth dots wide. Each
// cell is its glyph in the attribute's foreground colour (bits 0-3) on its
// background (bits 4-6). Bit 7 makes the character blink, as in the VGA's
// default mode: it is drawn in its visible phase. The cursor is not drawn.
Image RenderScreens(std::span<const pc::VideoMemory> screens, const Font& font, int cellWidth = kGlyphWidth);

}  // namespace picture
