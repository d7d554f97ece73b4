// PNG files read back with libpng, and the dots of one cell of a picture as
// text a test can compare with cells drawn by hand.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "picture/render.h"

namespace picture::testing {

struct Rgb {
  std::uint8_t r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct Png {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  int bitDepth = 0;
  int colorType = 0;  // PNG_COLOR_TYPE_*
  std::vector<Rgb> palette;
  std::vector<std::uint8_t> pixels;  // read for 8-bit indexed images only
};

// Decodes the bytes of a PNG file; false when libpng refuses them.
bool DecodePng(const std::string& bytes, Png& png);

// The 16 rows of `cells` cells of cellWidth dots side by side from row and
// column (from 0) of the screen whose top is pixel row `top`: '#' for the
// colour fg, '.' for bg, '?' for any other colour.
std::vector<std::string> CellDots(std::span<const std::uint8_t> pixels, int width, int top, int row, int col,
                                  int cells, std::uint8_t fg, std::uint8_t bg, int cellWidth = kGlyphWidth);

}  // namespace picture::testing
