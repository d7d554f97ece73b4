// PNG files of images: read back with libpng, every pixel is the colour it
// was, whatever the number of colours and the width.
#include "picture/png_encoder.h"

#include <png.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "picture_fixture.h"

namespace picture {
namespace {

using testing::DecodePng;
using testing::Png;
using testing::Rgb;

// An image of the given size in which the colours mix in rows and columns
// alike, every one of them used.
Image Mixed(int width, int height, const std::vector<std::uint8_t>& colours) {
  Image image{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const auto n = static_cast<int>(colours.size());
      image.pixels.push_back(colours[static_cast<std::size_t>((x * 7 + y * 3 + x * y) % n)]);
    }
  }
  return image;
}

Rgb VgaRgb(std::uint8_t colour) {
  const std::uint32_t rgb = pc::kVgaColours[colour];
  return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb)};
}

// The palette holds the colours used, in VGA order, and a pixel takes the
// fewest bits that tell them apart; a row need not fill its last byte.
TEST(Png, EveryPixelKeepsItsColourInTheFewestBits) {
  const struct {
    std::vector<std::uint8_t> colours;
    int width;
    int bitDepth;
  } cases[] = {
      {{0}, 640, 1},
      {{7, 0}, 640, 1},
      {{15, 1}, 13, 1},
      {{4, 14, 1}, 640, 2},
      {{0, 3, 2, 1}, 7, 2},
      {{0, 7, 8, 12, 15}, 640, 4},
      {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 9, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.colours.size() << " colours, " << c.width << " wide");
    const Image image = Mixed(c.width, 40, c.colours);
    const std::optional<std::string> bytes = EncodePng(*host::LoadPng(), image);
    ASSERT_TRUE(bytes);
    Png png;
    ASSERT_TRUE(DecodePng(*bytes, png));
    EXPECT_EQ(png.width, static_cast<std::uint32_t>(c.width));
    EXPECT_EQ(png.height, 40u);
    EXPECT_EQ(png.colorType, PNG_COLOR_TYPE_PALETTE);
    EXPECT_EQ(png.bitDepth, c.bitDepth);
    std::vector<Rgb> used;
    for (std::uint8_t colour = 0; colour < pc::kVgaColours.size(); ++colour) {
      if (std::find(c.colours.begin(), c.colours.end(), colour) != c.colours.end()) used.push_back(VgaRgb(colour));
    }
    EXPECT_EQ(png.palette, used);
    EXPECT_EQ(png.pixels, image.pixels);
  }
}

// Four screens of text in the PC's font, as /P draws a program's pages.
TEST(Png, RenderedPagesReadBackPixelForPixel) {
  Font font;
  ASSERT_TRUE(ReadFont(*host::LoadZlib(), kFontPath, font)) << kFontPath << " (Debian package console-data)";
  std::vector<pc::VideoMemory> screens(4);
  for (std::size_t s = 0; s < screens.size(); ++s) {
    for (int row = 0; row < pc::kScreenRows; ++row) {
      for (int col = 0; col < pc::kScreenCols; ++col) {
        const auto ch = static_cast<std::uint8_t>(32 + (row * 80 + col + static_cast<int>(s) * 7) % 224);
        screens[s].Set(row, col, {ch, static_cast<std::uint8_t>(row == 24 ? 0x70 : 0x07)});
      }
    }
  }
  const Image image = RenderScreens(screens, font);
  const std::optional<std::string> bytes = EncodePng(*host::LoadPng(), image);
  ASSERT_TRUE(bytes);
  Png png;
  ASSERT_TRUE(DecodePng(*bytes, png));
  EXPECT_EQ(png.bitDepth, 1);
  EXPECT_EQ(png.pixels, image.pixels);
}

// Screens drawn straight into packed rows make the same file as their
// image of a byte a pixel: in two colours (a bit a pixel), in four and in
// more, in cells of 8 and 9 dots, the ninth's line graphics too, and with
// glyphs that show their background only or their foreground only.
TEST(Png, ScreensPackedAsTheyAreDrawnMakeTheSameFile) {
  Font font;
  ASSERT_TRUE(ReadFont(*host::LoadZlib(), kFontPath, font)) << kFontPath << " (Debian package console-data)";
  const struct {
    const char* what;
    std::vector<std::uint8_t> attrs;  // of the cells, in turn
  } cases[] = {
      {"a page and its status bar", {0x07, 0x07, 0x07, 0x70}},
      {"four colours", {0x1E, 0x1F, 0x4E}},
      {"many, and blinking", {0x07, 0x9C, 0x2A, 0x3F, 0x5D, 0xE1}},
  };
  for (const auto& c : cases) {
    for (const int cellWidth : {kGlyphWidth, kWideCellWidth}) {
      SCOPED_TRACE(::testing::Message() << c.what << ", cells " << cellWidth << " wide");
      std::vector<pc::VideoMemory> screens(2);
      for (std::size_t s = 0; s < screens.size(); ++s) {
        for (int i = 0; i < pc::kScreenRows * pc::kScreenCols; ++i) {
          // Every byte, the blank (0x20) and the full block (0xDB) among them.
          const auto ch = static_cast<std::uint8_t>(i * 7 + static_cast<int>(s) * 3);
          screens[s].Set(i / pc::kScreenCols, i % pc::kScreenCols, {ch, c.attrs[i % c.attrs.size()]});
        }
      }
      const std::optional<std::string> packed = EncodeScreensPng(*host::LoadPng(), screens, font, cellWidth);
      const std::optional<std::string> drawn = EncodePng(*host::LoadPng(), RenderScreens(screens, font, cellWidth));
      ASSERT_TRUE(packed && drawn);
      EXPECT_EQ(*packed, *drawn);
    }
  }
}

// A colour that only a glyph's unshown side would have is no colour of the
// picture: blanks in one colour on another show the background alone.
TEST(Png, ScreensOfBlanksUseTheirBackgroundsAlone) {
  Font font;
  ASSERT_TRUE(ReadFont(*host::LoadZlib(), kFontPath, font)) << kFontPath << " (Debian package console-data)";
  pc::VideoMemory screen;
  screen.cells.fill(pc::Cell{' ', 0x1E});
  const std::optional<std::string> bytes = EncodeScreensPng(*host::LoadPng(), {&screen, 1}, font, kGlyphWidth);
  ASSERT_TRUE(bytes);
  Png png;
  ASSERT_TRUE(DecodePng(*bytes, png));
  EXPECT_EQ(png.palette, std::vector<Rgb>{VgaRgb(1)});
  EXPECT_EQ(*bytes, *EncodePng(*host::LoadPng(), RenderScreens({&screen, 1}, font)));
}

}  // namespace
}  // namespace picture
