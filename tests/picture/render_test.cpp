// Video memory drawn as pixels: glyph dots in the attribute's colours, cell
// by cell, screens one under the other.
#include "picture/render.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "picture_fixture.h"

namespace picture {
namespace {

using testing::CellDots;

// A font whose glyph 'A' is a diagonal from the top-left corner with a dot
// at the right edge below it; every other glyph is blank.
Font DiagonalFont() {
  Font font;
  for (int r = 0; r < kGlyphHeight; ++r) {
    font.glyphs['A'][static_cast<std::size_t>(r)] = static_cast<std::uint8_t>(r < 8 ? 0x80 >> r : 0x01);
  }
  return font;
}

const std::vector<std::string> kDiagonal = {
    "#.......", ".#......", "..#.....", "...#....", "....#...", ".....#..", "......#.", ".......#",
    ".......#", ".......#", ".......#", ".......#", ".......#", ".......#", ".......#", ".......#",
};
const std::vector<std::string> kBlank(16, "........");

TEST(Render, EachCellIsItsGlyphInItsAttributesColours) {
  const struct {
    const char* what;
    pc::Cell cell;
    std::uint8_t fg;
    std::uint8_t bg;
    const std::vector<std::string>& dots;
  } cases[] = {
      {"light grey on black", {'A', 0x07}, 7, 0, kDiagonal},
      {"yellow on blue", {'A', 0x1E}, 14, 1, kDiagonal},
      {"black on light grey, a blank", {' ', 0x70}, 0, 7, kBlank},
      // Bit 7 blinks: the background has bits 4-6 only, the character shows.
      {"blinking red on light grey", {'A', 0xF4}, 4, 7, kDiagonal},
      {"blinking white on black", {'A', 0x8F}, 15, 0, kDiagonal},
  };
  const Font font = DiagonalFont();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& [row, col] : {std::pair{0, 0}, {12, 41}, {24, 79}}) {
      pc::VideoMemory screen;
      screen.Set(row, col, c.cell);
      const Image image = RenderScreens({&screen, 1}, font);
      ASSERT_EQ(image.width, 640);
      ASSERT_EQ(image.height, 400);
      EXPECT_EQ(CellDots(image.pixels, image.width, 0, row, col, 1, c.fg, c.bg), c.dots) << row << "," << col;
      // The cells around it keep the blank screen's black.
      if (col > 0) {
        EXPECT_EQ(CellDots(image.pixels, image.width, 0, row, col - 1, 1, 7, 0), kBlank);
      }
      if (row < 24) {
        EXPECT_EQ(CellDots(image.pixels, image.width, 0, row + 1, col, 1, 7, 0), kBlank);
      }
    }
  }
}

TEST(Render, ScreensStandOneUnderTheOther) {
  std::vector<pc::VideoMemory> screens(3);
  screens[1].Set(0, 0, {'A', 0x1E});
  screens[2].Set(24, 79, {'A', 0x4F});
  const Image image = RenderScreens(screens, DiagonalFont());
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 1200);
  ASSERT_EQ(image.pixels.size(), 640u * 1200u);
  EXPECT_EQ(CellDots(image.pixels, image.width, 0, 24, 0, 1, 7, 0), kBlank);
  EXPECT_EQ(CellDots(image.pixels, image.width, 400, 0, 0, 1, 14, 1), kDiagonal);
  EXPECT_EQ(CellDots(image.pixels, image.width, 800, 24, 79, 1, 15, 4), kDiagonal);
}

// data/cell_widths.txt: every byte value drawn 8 and 9 dots wide with a font
// whose glyphs all have dots in the eighth column on even lines and none on
// odd lines, in yellow on blue.
TEST(Render, TheNinthColumnRepeatsTheEighthForTheLineDrawingBytesOnly) {
  Font font;
  for (auto& glyph : font.glyphs) {
    for (std::size_t r = 0; r < glyph.size(); ++r) glyph[r] = r % 2 == 0 ? 0x81 : 0x7E;
  }
  pc::VideoMemory screen;
  for (int b = 0; b < 256; ++b) screen.Set(b / 80, b % 80, {static_cast<std::uint8_t>(b), 0x1E});
  const Image narrow = RenderScreens({&screen, 1}, font, kGlyphWidth);
  const Image wide = RenderScreens({&screen, 1}, font, kWideCellWidth);
  ASSERT_EQ(narrow.width, 640);
  ASSERT_EQ(wide.width, 720);
  ASSERT_EQ(wide.height, 400);

  std::ifstream in(std::string(DORVEKAP_TEST_DATA) + "/cell_widths.txt");
  int bytes = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("# ")) continue;
    std::istringstream fields(line);
    std::string byte, narrowEven, narrowOdd, wideEven, wideOdd;
    fields >> byte >> narrowEven >> narrowOdd >> wideEven >> wideOdd;
    const int b = std::stoi(byte, nullptr, 16);
    ASSERT_EQ(b, bytes++) << "the fixture lists the bytes in order";
    std::vector<std::string> narrowCell, wideCell;
    for (int r = 0; r < kGlyphHeight; ++r) {
      narrowCell.push_back(r % 2 == 0 ? narrowEven : narrowOdd);
      wideCell.push_back(r % 2 == 0 ? wideEven : wideOdd);
    }
    EXPECT_EQ(CellDots(narrow.pixels, narrow.width, 0, b / 80, b % 80, 1, 14, 1), narrowCell) << byte;
    EXPECT_EQ(CellDots(wide.pixels, wide.width, 0, b / 80, b % 80, 1, 14, 1, kWideCellWidth), wideCell) << byte;
  }
  EXPECT_EQ(bytes, 256);
}

}  // namespace
}  // namespace picture
