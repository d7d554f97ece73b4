/*
 * Expands character cells into pixels, one byte each. RenderScreens visits the screens in order
 * and asks CellRow for the dots of one glyph line at a time, then turns each dot into a colour
 * index.
 */
#include "picture/render.h"

namespace picture {

namespace {

constexpr std::uint8_t kFirstLineGraphic = 0xC0;
constexpr std::uint8_t kLastLineGraphic = 0xDF;

}  // namespace

std::uint16_t CellRow(const Font& font, std::uint8_t ch, int line, int cellWidth) {
  // The line must be 0 to 15, as the index is not checked.
  const std::uint8_t dots = font.glyphs[ch][static_cast<std::size_t>(line)];
  if (cellWidth == kGlyphWidth) return dots;
  const bool repeat = ch >= kFirstLineGraphic && ch <= kLastLineGraphic && (dots & 1) != 0;
  // With all eight dots set, byte C4h gives 1FFh, while byte 41h gives 1FEh and keeps a background
  // gap on the right.
  return static_cast<std::uint16_t>(dots << 1 | (repeat ? 1 : 0));
}

Image RenderScreens(std::span<const pc::VideoMemory> screens, const Font& font, int cellWidth) {
  Image image{pc::kScreenCols * cellWidth, kScreenHeight * static_cast<int>(screens.size()), {}};
  // The pointer below is never checked, so the size must match the loops exactly: 640 x 400 =
  // 256000 bytes for one screen of 8-dot cells.
  image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
  std::uint8_t* out = image.pixels.data();
  for (const pc::VideoMemory& video : screens) {
    for (int row = 0; row < pc::kScreenRows; ++row) {
      // Lines run outside columns because the pixels are row-major: one line of all 80 cells comes
      // before the next.
      for (int line = 0; line < kGlyphHeight; ++line) {
        for (int col = 0; col < pc::kScreenCols; ++col) {
          const pc::Cell cell = video.at(row, col);
          const auto fg = static_cast<std::uint8_t>(cell.attr & 0x0F);
          // The mask drops the blink bit: attribute 9Eh gives foreground 14 on background 1.
          const auto bg = static_cast<std::uint8_t>((cell.attr >> 4) & 0x07);
          const std::uint16_t dots = CellRow(font, cell.ch, line, cellWidth);
          for (int x = cellWidth - 1; x >= 0; --x) *out++ = (dots >> x & 1) != 0 ? fg : bg;
        }
      }
    }
  }
  return image;
}

}  // namespace picture
