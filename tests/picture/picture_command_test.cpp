// /P: a generated program's pages as a PNG file, read back with libpng:
// the size, the palette and the dots of cells drawn by hand.
#include "picture/picture_command.h"

#include <png.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "pc/cp857.h"
#include "picture/font.h"
#include "picture/render.h"
#include "picture_fixture.h"
#include "preview/preview.h"
#include "support/files.h"

namespace picture {
namespace {

using shell::Outcome;
using testing::CellDots;
using testing::DecodePng;
using testing::Png;
using testing::TestImage;
using testing::TestProgram;

struct PictureRun : testing::CommandFiles {
  Outcome Run(const DrawingRequest& request, const std::string& font = kFontPath) {
    return WritePicture(disk, request, font);
  }
  // The file as a decoded PNG; fails the test when it is none.
  Png Read(const std::string& name) const {
    Png png;
    EXPECT_TRUE(DecodePng(support::ReadFile(dir / name), png)) << name;
    return png;
  }
};

// Row 3, columns 2 to 5, on page `page`: the full block in column
// page + 1 only.
std::vector<std::string> BlockRow(int page) {
  std::string row;
  for (int p = 1; p <= 4; ++p) row += p == page ? "########" : "........";
  return std::vector<std::string>(16, row);
}

TEST(PictureCommand, DrawsTheFourPagesAsTheProgramShowsThem) {
  PictureRun run;
  ASSERT_EQ(run.Run({"show.com"}), Outcome::Wrote("show.png"));
  const Png png = run.Read("show.png");
  EXPECT_EQ(png.width, 640u);
  EXPECT_EQ(png.height, 1600u);
  // The pages show black and light grey only: a pixel is one bit.
  EXPECT_EQ(png.bitDepth, 1);
  EXPECT_EQ(png.colorType, PNG_COLOR_TYPE_PALETTE);
  EXPECT_EQ(png.palette, (std::vector<testing::Rgb>{{0x00, 0x00, 0x00}, {0xAA, 0xAA, 0xAA}}));
  ASSERT_EQ(png.pixels.size(), 640u * 1600u);
  const int w = 640;

  // Row 2 of page 1, light grey on black: "ğ─┐" and a blank; the line of
  // "─" runs on into "┐" across the edge of the cells.
  const std::vector<std::string> letterAndCorner = {
      "................................",
      "................................",
      "##..##..........................",
      ".####...........................",
      "................................",
      ".###.##.........................",
      "##..##..........................",
      "##..##..#############...........",
      "##..##.............##...........",
      "##..##.............##...........",
      "##..##.............##...........",
      ".#####.............##...........",
      "....##.............##...........",
      "##..##.............##...........",
      ".####..............##...........",
      "...................##...........",
  };
  EXPECT_EQ(CellDots(png.pixels, w, 0, 1, 0, 4, 7, 0), letterAndCorner);
  // The status row, black on light grey: a blank, "↑↓" and a blank.
  const std::vector<std::string> statusStart = {
      "................................",
      "................................",
      "...........##......##...........",
      "..........####.....##...........",
      ".........######....##...........",
      "...........##......##...........",
      "...........##......##...........",
      "...........##......##...........",
      "...........##......##...........",
      "...........##....######.........",
      "...........##.....####..........",
      "...........##......##...........",
      "................................",
      "................................",
      "................................",
      "................................",
  };
  for (int page = 1; page <= 4; ++page) {
    SCOPED_TRACE(page);
    const int top = (page - 1) * 400;
    EXPECT_EQ(CellDots(png.pixels, w, top, 24, 0, 4, 0, 7), statusStart);
    EXPECT_EQ(CellDots(png.pixels, w, top, 2, 1, 4, 7, 0), BlockRow(page));
  }
  // Page 4 is drawn as it waits for a key: its ring has blanked its cells.
  EXPECT_EQ(CellDots(png.pixels, w, 1200, 10, 40, 1, 7, 0), std::vector<std::string>(16, "........"));
}

// --page N and --cell W stand anywhere after /P; the picture goes beside
// the program unless a path is given, with ".png" added to a name without a
// dot (".PNG" to one in capitals). Its pixels are the pages' screens as the
// viewer shows them, in cells of the width asked for.
TEST(PictureCommand, WritesOnePageOrAllWhereItIsTold) {
  const struct {
    DrawingRequest request;
    std::string written;
  } cases[] = {
      {{"show.com", "", 3}, "show.png"},
      {{"show.com", "", 1}, "show.png"},
      {{"show.com", "bir", 4}, "bir.png"},
      {{"show.com", "son hal", 2}, "son hal.png"},
      {{"sub/show.com"}, "sub/show.png"},
      {{"show.com", "sub/page.png"}, "sub/page.png"},
      {{"show.com", "", 0, 8}, "show.png"},
      {{"show.com", "", 0, 9}, "show.png"},
      {{"show.com", "dokuz", 4, 9}, "dokuz.png"},
      // A picture's name, given or made from a long one, has no length limit.
      {{"show.com", "a picture of the show"}, "a picture of the show.png"},
      {{"sub/a long program name.com"}, "sub/a long program name.png"},
  };
  Font font;
  ASSERT_TRUE(ReadFont(*host::LoadZlib(), kFontPath, font));
  const comout::ComImage program = TestImage();
  for (const auto& c : cases) {
    const int page = c.request.page;
    const int cellWidth = c.request.cellWidth;
    SCOPED_TRACE(c.written + " " + std::to_string(cellWidth));
    PictureRun run;
    std::filesystem::create_directory(run.dir / "sub");
    ASSERT_TRUE(support::WriteFile(run.dir / "sub" / "show.com", TestProgram()));
    ASSERT_TRUE(support::WriteFile(run.dir / "sub" / "a long program name.com", TestProgram()));
    ASSERT_EQ(run.Run(c.request), Outcome::Wrote(c.written));
    const Png png = run.Read(c.written);
    EXPECT_EQ(png.width, cellWidth == 9 ? 720u : 640u);
    EXPECT_EQ(png.height, page == 0 ? 1600u : 400u);
    EXPECT_EQ(png.palette.size(), 2u);
    if (page != 0 && cellWidth == 8) {
      EXPECT_EQ(CellDots(png.pixels, 640, 0, 2, 1, 4, 7, 0), BlockRow(page));
    }
    std::vector<pc::VideoMemory> screens;
    for (int p = 1; p <= 4; ++p) {
      if (page == 0 || page == p) screens.push_back(preview::PageScreen(program, p));
    }
    EXPECT_EQ(png.pixels, RenderScreens(screens, font, cellWidth).pixels);
  }
}

TEST(PictureCommand, AFailedWriteLeavesTheOldPicture) {
  PictureRun run;
  ASSERT_TRUE(support::WriteFile(run.dir / "show.png", "the old picture"));
  const std::set<std::string> before = run.Files();
  run.disk.Inject(support::Fault::kDiskFull, 100);
  EXPECT_EQ(run.Run({"show.com"}), Outcome::Failed(shell::FileFailure("cannot write %s", "show.png", 8, ENOSPC)));
  EXPECT_EQ(run.Files(), before);
  EXPECT_EQ(support::ReadFile(run.dir / "show.png"), "the old picture");
}

}  // namespace
}  // namespace picture
