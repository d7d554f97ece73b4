/*
 * Drives a Console on a scripted PC and checks the cells, attributes and cursor that result.
 * Console rows and columns count from 1, while the cursor in video memory counts from 0. The cases
 * cover wrapping, scrolling, numbers, colours, clearing and control bytes.
 */
#include "shell/console.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scripted_pc.h"

namespace shell {
namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  support::ScriptedPc pc;
  Console console{pc};
};

TEST_F(ConsoleTest, EightyCharactersAndALineEndMoveOneRow) {
  console.Locate(10, 1);
  // Filling the row and ending the line count as one move: the cursor lands on row 11, not 12.
  console.PrintLine(std::string(80, 'x'));
  EXPECT_EQ(console.row(), 11);
  EXPECT_EQ(console.col(), 1);
  EXPECT_EQ(pc.ScreenRow(10), std::string(80, 'x'));
  EXPECT_EQ(pc.ScreenRow(11), std::string(80, ' '));
}

TEST_F(ConsoleTest, TextPastColumnEightyGoesOnInTheNextRow) {
  console.Locate(3, 79);
  console.Print("abcd");
  EXPECT_EQ(pc.ScreenRow(3).substr(78), "ab");
  EXPECT_EQ(pc.ScreenRow(4).substr(0, 3), "cd ");
  EXPECT_EQ(console.row(), 4);
  EXPECT_EQ(console.col(), 3);
  EXPECT_EQ(pc.video.cursor.row, 3);
  EXPECT_EQ(pc.video.cursor.col, 2);
}

TEST_F(ConsoleTest, LineEndsOnRow25ScrollRowsOneTo24AndKeepRow25) {
  for (int r = 1; r <= 25; ++r) {
    console.Locate(r, 1);
    // Row r gets the r-th letter, so a letter tells which row it came from: A is row 1, Y is row
    // 25.
    console.Print(std::string(1, static_cast<char>('A' + r - 1)));
  }
  console.SetColors(7, 1);
  console.Locate(25, 1);
  // Each line end scrolls once, so C goes from row 3 to 1 and X from row 24 to 22, leaving rows 23
  // and 24 blank.
  console.PrintLine();
  console.PrintLine();
  EXPECT_EQ(pc.ScreenRow(1)[0], 'C');
  EXPECT_EQ(pc.ScreenRow(22)[0], 'X');
  EXPECT_EQ(pc.ScreenRow(23)[0], ' ');
  EXPECT_EQ(pc.ScreenRow(24)[0], ' ');
  EXPECT_EQ(pc.AttrAt(24, 1), 0x17);  // the new row takes the current colours
  EXPECT_EQ(pc.ScreenRow(25)[0], 'Y');
  EXPECT_EQ(console.row(), 24);
  EXPECT_EQ(console.col(), 1);
}

TEST_F(ConsoleTest, ReportBuildsUpwardFromRow24) {
  console.Locate(25, 1);
  console.PrintLine();
  console.PrintLine("first");
  console.PrintLine(std::string(80, '-'));  // fills row 24, adds no empty row
  console.PrintLine("second");
  // Each of the three texts starts on row 24 and moves up with every line end from its own on:
  // three for the first, two for the dashes, one for the last.
  EXPECT_EQ(pc.ScreenRow(21).substr(0, 5), "first");
  EXPECT_EQ(pc.ScreenRow(22), std::string(80, '-'));
  EXPECT_EQ(pc.ScreenRow(23).substr(0, 6), "second");
  EXPECT_EQ(pc.ScreenRow(24), std::string(80, ' '));
  EXPECT_EQ(pc.ScreenRow(25), std::string(80, ' '));
}

TEST_F(ConsoleTest, NumbersHaveASignPositionAndATrailingBlank) {
  const struct {
    long value;
    const char* text;
  } cases[] = {{5, " 5 "}, {-5, "-5 "}, {0, " 0 "}, {19, " 19 "}, {-32768, "-32768 "}};
  for (const auto& c : cases) {
    console.Locate(1, 1);
    // Wipes what the previous case left, so that the ten columns compared hold this number alone.
    console.Print(std::string(10, ' '));
    console.Locate(1, 1);
    console.PrintNumber(c.value);
    EXPECT_EQ(pc.ScreenRow(1).substr(0, 10), (c.text + std::string(10, ' ')).substr(0, 10));
  }
}

TEST_F(ConsoleTest, ColoursBecomeAttributesWithBlink) {
  console.SetColors(23, 0);
  console.Print("!");
  console.SetColors(14, 5);
  console.Print("y");
  console.SetColors(31, 0);
  console.Print("z");
  // A foreground of 16 or more sets the blink bit 0x80 and keeps its low four bits: 23 gives 0x80
  // + 7 = 0x87. The background is the high digit, as in 0x5E for 14 on 5.
  EXPECT_EQ(pc.AttrAt(1, 1), 0x87);
  EXPECT_EQ(pc.AttrAt(1, 2), 0x5E);
  EXPECT_EQ(pc.AttrAt(1, 3), 0x8F);
}

TEST_F(ConsoleTest, ClearUsesTheCurrentColoursAndHomesTheCursor) {
  console.Locate(7, 9);
  console.SetColors(15, 1);
  console.Clear();
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(pc.AttrAt(r, 80), 0x1F);
  EXPECT_EQ(console.row(), 1);
  EXPECT_EQ(console.col(), 1);
}

TEST_F(ConsoleTest, ControlBytesAreShownAsGlyphs) {
  console.Print("\x07\x09\x0A\x0D");
  EXPECT_EQ(pc.ScreenRow(1).substr(0, 4), "\x07\x09\x0A\x0D");
  EXPECT_TRUE(pc.sounds.empty());
}

}  // namespace
}  // namespace shell
