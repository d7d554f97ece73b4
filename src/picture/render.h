// Video memory drawn as a VGA draws its 80 x 25 text mode with 8 x 16 cells:
// pixels that are indices into the 16 text colours.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "picture/font.h"
#include "platform/pc.h"

namespace picture {

inline constexpr int kScreenWidth = platform::kScreenCols * kGlyphWidth;    // 640
inline constexpr int kScreenHeight = platform::kScreenRows * kGlyphHeight;  // 400

// Row-major pixels, each an index into platform::kVgaColours.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

// The screens one under the other, kScreenWidth wide. Each cell is its
// glyph in the attribute's foreground colour (bits 0-3) on its background
// (bits 4-6). Bit 7 makes the character blink, as in the VGA's default
// mode: it is drawn in its visible phase. The cursor is not drawn.
Image RenderScreens(std::span<const platform::VideoMemory> screens, const Font& font);

}  // namespace picture
