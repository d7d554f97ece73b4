// The byte layout of a generated program.
#include "comout/com_image.h"

#include <gtest/gtest.h>

#include "pc/cp857.h"

namespace comout {
namespace {

// Fourteen characters, exactly the width of columns 47 to 60 in the status line; another length
// would break the column sums below.
constexpr std::string_view kCredit = "ABCDEFGHIJKLMN";

// The size is 438 bytes of stub, 80 of status line and 4 pages of 25 rows by 80 columns: 438 + 80
// + 8000 = 8518.
TEST(ComImage, AnEmptyDocumentIsStubStatusLineAndSpaces) {
  const ComImage image = BuildComImage(PageSet{}, WorkPage{}, kCredit);
  const std::string_view bytes = Bytes(image);
  EXPECT_EQ(bytes.size(), 8518u);
  EXPECT_EQ(bytes.substr(0, 438), ViewerStub());
  EXPECT_EQ(bytes.substr(438, 80), Bytes(BuildStatusLine(kCredit)));
  EXPECT_EQ(bytes.substr(518), std::string(8000, ' '));
}

TEST(ComImage, TextLandsAtItsRowOffset) {
  PageSet pages;
  pages.Page(1).Line(1) = "first";
  pages.Page(2).Line(1) = "page two";
  pages.Page(3).Line(12) = std::string(80, '#');  // a full row
  pages.Page(3).Line(13) = "next row";
  // Must not reach the file, because the fourth page of the image is taken from the work page
  // instead.
  pages.Page(4).Line(5) = "stale page 4";
  WorkPage work;
  work.Line(23) = "last line";
  work.Line(7) = "tab\there \x1A end";
  const ComImage image = BuildComImage(pages, work, kCredit);
  const std::string_view bytes = Bytes(image);
  const struct {
    std::size_t offset;
    std::string text;
  } cases[] = {
      {518 + 80, "first" + std::string(75, ' ')},
      {2598, "page two" + std::string(72, ' ')},
      {4518 + 12 * 80, std::string(80, '#')},
      {4518 + 13 * 80, "next row" + std::string(72, ' ')},
      {8358, "last line" + std::string(71, ' ')},
      {6518 + 7 * 80, "tab\there \x1A end" + std::string(66, ' ')},  // bytes kept as they are
      {6518 + 5 * 80, std::string(80, ' ')},  // page 4 is the working page
      {8518 - 80, std::string(80, ' ')},
      {518, std::string(80, ' ')},
      {518 + 24 * 80, std::string(80, ' ')},
  };
  for (const auto& c : cases) EXPECT_EQ(bytes.substr(c.offset, 80), c.text) << c.offset;
  EXPECT_EQ(PageOffset(4) + 23 * 80, 8358u);
}

TEST(ComImage, StatusLineColumns) {
  const StatusLine line = BuildStatusLine(kCredit);
  const std::string_view bytes = Bytes(line);
  ASSERT_EQ(bytes.size(), 80u);
  const struct {
    std::size_t column;  // from 1
    std::string_view text;
  } cases[] = {
      {1, " \x18\x19 - Sayfa"},
      {12, "        "},
      {20, " DORVEKA Professional"},
      {41, "  (c) "},
      {47, kCredit},
      {61, "        ESC - Çıkış "_cp},
  };
  // The pieces must join without gaps: 11 + 8 + 21 + 6 + 14 + 20 = 80, so no column goes
  // unchecked.
  std::size_t covered = 0;
  for (const auto& c : cases) {
    EXPECT_EQ(bytes.substr(c.column - 1, c.text.size()), c.text) << c.column;
    covered += c.text.size();
  }
  EXPECT_EQ(covered, 80u);
  EXPECT_EQ(bytes.substr(74), "Çıkış "_cp);
}

TEST(ComImage, StubVariablesAndRingTableMatchTheScreen) {
  const std::string_view stub = ViewerStub();
  ASSERT_EQ(stub.size(), kViewerStubSize);
  // The explicit length keeps the two zero bytes in the comparison; without it the view would stop
  // after the first byte.
  EXPECT_EQ(stub.substr(0x117, 3), std::string_view("\x64\x00\x00", 3));  // counter 100, index 0
  // Eight entries of video offset and blank, round the centre cell.
  const std::pair<int, int> cells[] = {{11, 41}, {12, 38}, {13, 37}, {14, 38},
                                       {15, 41}, {14, 44}, {13, 45}, {12, 44}};
  for (std::size_t i = 0; i < 8; ++i) {
    const auto entry = stub.substr(0x11A + 3 * i, 3);
    // The offset is stored low byte first. The casts stop a byte of 0x80 or more from turning
    // negative where char is signed: row 11, column 41 gives 2 * (10 * 80 + 40) = 1680, or 0x690,
    // whose low byte is 0x90.
    const int offset = static_cast<std::uint8_t>(entry[0]) | static_cast<std::uint8_t>(entry[1]) << 8;
    EXPECT_EQ(offset, 2 * ((cells[i].first - 1) * 80 + cells[i].second - 1)) << i;
    EXPECT_EQ(entry[2], ' ') << i;
  }
}

// Covers an empty text, a short one whose own trailing blank merges into the padding, and one that
// fills the row and gets none.
TEST(ComImage, FillLine) {
  EXPECT_EQ(Bytes(FillLine("")), std::string(80, ' '));
  EXPECT_EQ(Bytes(FillLine("ab ")), "ab " + std::string(77, ' '));
  EXPECT_EQ(Bytes(FillLine(std::string(80, 'z'))), std::string(80, 'z'));
}

}  // namespace
}  // namespace comout
