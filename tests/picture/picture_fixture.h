// What the tests of /P and /H share: a program to draw, a directory to run
// the commands in, PNG files read back with libpng, and the dots of one cell
// of a picture as text a test can compare with cells drawn by hand.
#pragma once

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "comout/com_image.h"
#include "picture/render.h"
#include "support/files.h"
#include "support/scripted_dos.h"

namespace picture::testing {

// A program whose page p shows a full block at row 3, column p + 1 (so
// that the pages tell themselves apart), whose page 1 begins with "ğ─┐"
// and whose page 4 has a full block in the cell of the ring above the
// centre (row 11, column 41).
comout::ComImage TestImage();
std::string TestProgram();

// A fresh directory holding that program as show.com and a text as
// notes.txt, and the machine's files in it.
struct CommandFiles {
  CommandFiles();
  // The names of the files in the directory.
  std::set<std::string> Files() const;

  support::TempDir dir;
  support::ScriptedDos disk{dir.path()};
};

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
  // Read for indexed images only: each pixel's colour as an index into
  // kVgaColours, kNotVga for a colour that is none of them.
  std::vector<std::uint8_t> pixels;
};
inline constexpr std::uint8_t kNotVga = 0xFF;

// Decodes the bytes of a PNG file; false when libpng refuses them.
bool DecodePng(const std::string& bytes, Png& png);

// The 16 rows of `cells` cells of cellWidth dots side by side from row and
// column (from 0) of the screen whose top is pixel row `top`: '#' for the
// colour fg, '.' for bg, '?' for any other colour.
std::vector<std::string> CellDots(std::span<const std::uint8_t> pixels, int width, int top, int row, int col,
                                  int cells, std::uint8_t fg, std::uint8_t bg, int cellWidth = kGlyphWidth);

}  // namespace picture::testing
