// The PC font: PSF files read into 256 glyphs, and the code page 857 font
// drawing the Turkish letters and the box-drawing cells as a Turkish VGA.
#include "picture/font.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "picture/render.h"
#include "picture_fixture.h"
#include "support/files.h"

namespace picture {
namespace {

// A PSF 1 file of 8 x `height` glyphs whose row r of glyph n is n + r, in
// `glyphs` glyphs (mode bit 0 for 512), with a byte of a Unicode table
// after them.
std::string PsfFile(int height, int glyphs) {
  std::string file = {'\x36', '\x04', static_cast<char>(glyphs == 512 ? 0x03 : 0x02), static_cast<char>(height)};
  for (int n = 0; n < glyphs; ++n) {
    for (int r = 0; r < height; ++r) file += static_cast<char>(n + r);
  }
  return file + '\xFF';
}

TEST(Font, ReadsTheGlyphsOfEachCharacterByte) {
  for (const int glyphs : {256, 512}) {
    SCOPED_TRACE(glyphs);
    support::TempDir dir;
    ASSERT_TRUE(support::WriteFile(dir / "font.psf", PsfFile(kGlyphHeight, glyphs)));
    Font font;
    ASSERT_TRUE(ReadFont(*host::LoadZlib(), dir / "font.psf", font));
    for (int n = 0; n < 256; ++n) {
      for (int r = 0; r < kGlyphHeight; ++r) {
        ASSERT_EQ(font.glyphs[static_cast<std::size_t>(n)][static_cast<std::size_t>(r)],
                  static_cast<std::uint8_t>(n + r))
            << "glyph " << n << " row " << r;
      }
    }
  }
}

TEST(Font, RefusesWhatIsNoFontOf8By16Glyphs) {
  const std::string font = PsfFile(kGlyphHeight, 256);
  const struct {
    const char* what;
    std::optional<std::string> bytes;  // none: no file
  } cases[] = {
      {"no file", std::nullopt},
      {"an empty file", ""},
      {"a text", "ABC\nthis is no font, but it is long enough to hold a header and more\n"},
      {"8 x 14 glyphs", PsfFile(14, 256)},
      {"cut short in the glyphs", font.substr(0, 4 + 255 * kGlyphHeight)},
      {"a PSF 2 header", std::string("\x72\xb5\x4a\x86", 4) + font.substr(4)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    support::TempDir dir;
    if (c.bytes) {
      ASSERT_TRUE(support::WriteFile(dir / "font.psf", *c.bytes));
    }
    Font read;
    EXPECT_FALSE(ReadFont(*host::LoadZlib(), dir / "font.psf", read));
  }
}

struct Glyph {
  std::uint8_t byte;
  std::string name;
  std::vector<std::string> rows;
};

// data/cp857_glyphs.txt: a line with the byte in hexadecimal and the
// character, then 16 rows of dots; lines from "# " on are comments.
std::vector<Glyph> ReadGlyphs() {
  std::ifstream in(std::string(DORVEKAP_TEST_DATA) + "/cp857_glyphs.txt");
  std::vector<Glyph> glyphs;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line.starts_with("# ")) continue;
    if (line.size() == kGlyphWidth && line.find_first_not_of(".#") == std::string::npos) {
      glyphs.back().rows.push_back(line);
    } else {
      glyphs.push_back({static_cast<std::uint8_t>(std::stoi(line.substr(0, 2), nullptr, 16)), line.substr(3), {}});
    }
  }
  return glyphs;
}

// Each glyph in its own cell of a screen, light grey on black, drawn with
// the installed code page 857 font of console-data.
TEST(Font, TurkishLettersAndBoxDrawingsComeOutAsTheTurkishVgaDrawsThem) {
  Font font;
  ASSERT_TRUE(ReadFont(*host::LoadZlib(), kFontPath, font)) << kFontPath << " (Debian package console-data)";
  const std::vector<Glyph> glyphs = ReadGlyphs();
  ASSERT_EQ(glyphs.size(), 42u);
  pc::VideoMemory screen;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    screen.Set(static_cast<int>(i / 40), static_cast<int>(i % 40 * 2), {glyphs[i].byte, 0x07});
  }
  const Image image = RenderScreens({&screen, 1}, font);
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    EXPECT_EQ(testing::CellDots(image.pixels, image.width, 0, static_cast<int>(i / 40), static_cast<int>(i % 40 * 2),
                                1, 7, 0),
              glyphs[i].rows)
        << glyphs[i].name;
  }
}

// In the VGA's 9-dot cells the line of "─" (C4h) runs on through its ninth
// column into "┐" (BFh); the letter "ğ" and "┐" itself, outside C0h to DFh,
// get a blank ninth column.
TEST(Font, InNineDotCellsTheLinesOfBoxDrawingsJoin) {
  Font font;
  ASSERT_TRUE(ReadFont(*host::LoadZlib(), kFontPath, font)) << kFontPath << " (Debian package console-data)";
  pc::VideoMemory screen;
  screen.Set(1, 0, {0xA7, 0x07});
  screen.Set(1, 1, {0xC4, 0x07});
  screen.Set(1, 2, {0xBF, 0x07});
  screen.Set(1, 3, {0xC4, 0x07});
  const Image image = RenderScreens({&screen, 1}, font, kWideCellWidth);
  const std::vector<std::string> dots = {
      "....................................",
      "....................................",
      "##..##..............................",
      ".####...............................",
      "....................................",
      ".###.##.............................",
      "##..##..............................",
      "##..##...##############....#########",
      "##..##...............##.............",
      "##..##...............##.............",
      "##..##...............##.............",
      ".#####...............##.............",
      "....##...............##.............",
      "##..##...............##.............",
      ".####................##.............",
      ".....................##.............",
  };
  EXPECT_EQ(testing::CellDots(image.pixels, image.width, 0, 1, 0, 4, 7, 0, kWideCellWidth), dots);
}

}  // namespace
}  // namespace picture
