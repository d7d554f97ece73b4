/*
 * Builds the program that picture tests draw, puts it into a fresh directory, and turns written
 * PNG bytes back into colour numbers and text. TestImage makes the pages, TestProgram gives their
 * bytes, and CommandFiles writes those to disk. DecodePng pulls a file through ReadBytes into a
 * Png, whose pixels CellDots then cuts into rows of characters.
 */
#include "picture_fixture.h"

#include <png.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "comout/page_set.h"
#include "picture/font.h"
#include "shell/credit.h"

namespace picture::testing {

namespace {

struct Source {
  const std::string& bytes;
  std::size_t at = 0;
};

// png_error does not return: it jumps to the setjmp in DecodePng. As `at` never passes the size,
// the subtraction cannot wrap.
void ReadBytes(png_structp png, png_bytep data, std::size_t length) {
  auto* source = static_cast<Source*>(png_get_io_ptr(png));
  if (source->bytes.size() - source->at < length) png_error(png, "the file ends early");
  std::memcpy(data, source->bytes.data() + source->at, length);
  source->at += length;
}

}  // namespace

comout::ComImage TestImage() {
  comout::PageSet pages;
  comout::WorkPage page4;
  // Lines count from 0 here: page 2 gets two blanks, so its block lands in column 2 from 0.
  for (int p = 1; p <= 3; ++p) pages.Page(p).Line(2) = std::string(static_cast<std::size_t>(p), ' ') + "\xDB";
  page4.Line(2) = "    \xDB";
  pages.Page(1).Line(1) = "\xA7\xC4\xBF";
  page4.Line(10) = std::string(40, ' ') + "\xDB";
  return comout::BuildComImage(pages, page4, shell::BuildCreditText());
}

std::string TestProgram() { return std::string(comout::Bytes(TestImage())); }

CommandFiles::CommandFiles() {
  EXPECT_TRUE(support::WriteFile(dir / "show.com", TestProgram()));
  EXPECT_TRUE(support::WriteFile(dir / "notes.txt", "bir\n"));
}

std::set<std::string> CommandFiles::Files() const {
  std::set<std::string> names;
  // The iterator does not descend: a subdirectory is listed by its own name, without its contents.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

bool DecodePng(const std::string& bytes, Png& out) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  Source source{bytes};
  // A libpng error in a call below lands here, when `out` may already be partly filled.
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &source, ReadBytes);
  png_read_info(png, info);
  png_get_IHDR(png, info, &out.width, &out.height, &out.bitDepth, &out.colorType, nullptr, nullptr, nullptr);
  png_colorp palette = nullptr;
  int entries = 0;
  if (png_get_PLTE(png, info, &palette, &entries) != 0) {
    for (int i = 0; i < entries; ++i) out.palette.push_back({palette[i].red, palette[i].green, palette[i].blue});
  }
  if (out.colorType == PNG_COLOR_TYPE_PALETTE) {
    // Palette indices of any depth, one a byte, then their colours.
    png_set_packing(png);
    // Packing gives one byte per pixel, so a row takes exactly `width` bytes even at 1 bit deep.
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
    for (std::uint32_t y = 0; y < out.height; ++y) {
      png_read_row(png, out.pixels.data() + static_cast<std::size_t>(y) * out.width, nullptr);
    }
    png_read_end(png, nullptr);
    // Indices past the palette's end stay kNotVga.
    std::vector<std::uint8_t> vga(256, kNotVga);
    for (std::size_t i = 0; i < out.palette.size(); ++i) {
      const Rgb c = out.palette[i];
      const std::uint32_t rgb = std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b;
      const auto* found = std::find(pc::kVgaColours.begin(), pc::kVgaColours.end(), rgb);
      if (found != pc::kVgaColours.end()) vga[i] = static_cast<std::uint8_t>(found - pc::kVgaColours.begin());
    }
    // With a palette of black and 0xAAAAAA, index 1 becomes 7.
    for (std::uint8_t& p : out.pixels) p = vga[p];
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

std::vector<std::string> CellDots(std::span<const std::uint8_t> pixels, int width, int top, int row, int col,
                                  int cells, std::uint8_t fg, std::uint8_t bg, int cellWidth) {
  std::vector<std::string> rows;
  for (int line = 0; line < kGlyphHeight; ++line) {
    std::string dots;
    // Top 1200 and row 10 give pixel rows 1360 to 1375; the caller keeps the cells inside the
    // picture.
    const int y = top + row * kGlyphHeight + line;
    for (int x = col * cellWidth; x < (col + cells) * cellWidth; ++x) {
      const std::uint8_t p = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                    static_cast<std::size_t>(x)];
      // fg is tested first, so equal colours give '#'.
      dots += p == fg ? '#' : p == bg ? '.' : '?';
    }
    rows.push_back(dots);
  }
  return rows;
}

}  // namespace picture::testing
