#include "picture/render.h"

namespace picture {

Image RenderScreens(std::span<const platform::VideoMemory> screens, const Font& font) {
  Image image{kScreenWidth, kScreenHeight * static_cast<int>(screens.size()), {}};
  image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
  std::uint8_t* out = image.pixels.data();
  for (const platform::VideoMemory& video : screens) {
    for (int row = 0; row < platform::kScreenRows; ++row) {
      for (int line = 0; line < kGlyphHeight; ++line) {
        for (int col = 0; col < platform::kScreenCols; ++col) {
          const platform::Cell cell = video.at(row, col);
          const auto fg = static_cast<std::uint8_t>(cell.attr & 0x0F);
          const auto bg = static_cast<std::uint8_t>((cell.attr >> 4) & 0x07);
          const std::uint8_t dots = font.glyphs[cell.ch][static_cast<std::size_t>(line)];
          for (int x = 0; x < kGlyphWidth; ++x) *out++ = (dots & (0x80 >> x)) != 0 ? fg : bg;
        }
      }
    }
  }
  return image;
}

}  // namespace picture
