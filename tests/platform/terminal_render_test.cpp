/*
 * Checks the functions that turn a PC text screen into terminal bytes: characters to UTF-8,
 * attributes to colour sequences, environment values to a colour mode, and screens to frames or
 * plain text. The tests share no state. A frame is made from the screen already shown and the new
 * one, so most frame tests compare the bytes sent for a known difference.
 */
#include "platform/terminal_render.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

// 0x01 and 0x7F must come out as pictures, since a terminal would take the raw bytes as control
// codes. 0x00 and 0xFF both become a blank, which still fills its cell.
TEST(TerminalRender, GlyphsAreUnicodeForms) {
  EXPECT_EQ(GlyphUtf8(0x41), "A");
  EXPECT_EQ(GlyphUtf8(0x01), "\u263A");
  EXPECT_EQ(GlyphUtf8(0x7F), "\u2302");
  EXPECT_EQ(GlyphUtf8(0xC4), "\u2500");
  EXPECT_EQ(GlyphUtf8(0x9F), "ş");
  EXPECT_EQ(GlyphUtf8(0x98), "İ");
  EXPECT_EQ(GlyphUtf8(0x00), " ");
  EXPECT_EQ(GlyphUtf8(0xFF), " ");
}

TEST(TerminalRender, BiosColoursSwapRedAndBlueAgainstAnsi) {
  // BIOS: 1 blue, 4 red, 3 cyan, 6 brown, 9 light blue, 12 light red.
  const int bios[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  // Bits 0 and 2 change places and the others stay: 6 (110) becomes 3 (011), 9 (1001) becomes 12
  // (1100), while 2 and 5 map to themselves.
  const int ansi[] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(AnsiColor(bios[i]), ansi[i]) << i;
}

TEST(TerminalRender, AttributeSelectsColoursAndBlink) {
  struct Case {
    std::uint8_t attr;
    ColorMode mode;
    const char* sgr;
  };
  // The low four bits are the foreground, the next three the background, and the top bit blinks.
  // 0x4E has foreground 14, ANSI 11, sent as 93, and background 4, ANSI 1, sent as 41. The leading
  // 0 resets what the attribute before it had set, such as blink.
  const Case cases[] = {
      {0x07, ColorMode::kPalette, "\x1b[0;37;40m"},
      {0x1F, ColorMode::kPalette, "\x1b[0;97;44m"},
      {0x4E, ColorMode::kPalette, "\x1b[0;93;41m"},
      {0x97, ColorMode::kPalette, "\x1b[0;5;37;44m"},
      {0x47, ColorMode::kPalette, "\x1b[0;37;41m"},
      {0x3F, ColorMode::kTrueColor, "\x1b[0;38;2;255;255;255;48;2;0;170;170m"},
      {0x06, ColorMode::kTrueColor, "\x1b[0;38;2;170;85;0;48;2;0;0;0m"},
      {0x07, ColorMode::kMono, "\x1b[0m"},
      {0x70, ColorMode::kMono, "\x1b[0;7m"},
      {0x8F, ColorMode::kMono, "\x1b[0;5;1m"},
  };
  for (const Case& c : cases) {
    std::string out;
    AppendAttribute(out, c.attr, c.mode);
    // The cast prints the attribute as a number; a uint8_t would print as a character.
    EXPECT_EQ(out, c.sgr) << std::hex << int(c.attr);
  }
}

TEST(TerminalRender, ColourModeFollowsTheEnvironment) {
  // A null pointer stands for a variable that is not set.
  const struct {
    const char* term;
    const char* colorterm;
    const char* noColor;
    ColorMode mode;
  } cases[] = {
      {"xterm-256color", "truecolor", nullptr, ColorMode::kTrueColor},
      {"xterm", "24bit", nullptr, ColorMode::kTrueColor},
      {"xterm-256color", nullptr, nullptr, ColorMode::kPalette},
      {"dumb", nullptr, nullptr, ColorMode::kMono},
      {nullptr, nullptr, nullptr, ColorMode::kMono},
      // NO_COLOR set and not empty wins over every colour the terminal has.
      {"xterm-256color", "truecolor", "1", ColorMode::kMono},
      {"xterm-256color", nullptr, "yes", ColorMode::kMono},
      {"xterm-256color", nullptr, "", ColorMode::kPalette},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ColorModeFor(c.term, c.colorterm, c.noColor), c.mode)
        << (c.term ? c.term : "(unset)") << " " << (c.colorterm ? c.colorterm : "(unset)") << " "
        << (c.noColor ? c.noColor : "(unset)");
  }
}

TEST(TerminalRender, AfterTheFirstFrameOnlyChangedCellsAreSent) {
  VideoMemory before;
  VideoMemory after = before;
  after.Set(4, 10, Cell{'X', 0x1F});
  after.Set(4, 11, Cell{'Y', 0x1F});
  after.Set(20, 0, Cell{0x9F, 0x07});
  std::string out;
  AppendFrame(out, &before, after, ColorMode::kPalette, 25, 80);
  // Cells count from 0 and the terminal from 1, so row 4, column 10 is 5;11. Y follows X with the
  // same attribute and needs neither a move nor a colour of its own.
  EXPECT_NE(out.find("\x1b[5;11H\x1b[0;97;44mXY"), std::string::npos) << out;
  EXPECT_NE(out.find("\x1b[21;1H\x1b[0;37;40mş"), std::string::npos) << out;
  // Two runs of cells: two moves to cells, and one for the cursor.
  std::size_t moves = 0;
  for (std::size_t p = out.find('H'); p != std::string::npos; p = out.find('H', p + 1)) ++moves;
  EXPECT_EQ(moves, 3u) << out;

  std::string again;
  AppendFrame(again, &after, after, ColorMode::kPalette, 25, 80);
  EXPECT_EQ(again, "");
}

TEST(TerminalRender, CursorShapeAndVisibility) {
  VideoMemory shown;
  VideoMemory tall = shown;
  tall.cursor.startLine = 5;  // 3 scan lines: insert mode
  std::string out;
  AppendFrame(out, &shown, tall, ColorMode::kPalette, 25, 80);
  EXPECT_EQ(out, "\x1b[1 q\x1b[?25h");

  VideoMemory hidden = shown;
  hidden.cursor.startLine = 0x20;
  out.clear();
  AppendFrame(out, &shown, hidden, ColorMode::kPalette, 25, 80);
  EXPECT_EQ(out, "\x1b[?25l");

  VideoMemory moved = shown;
  moved.cursor.row = 23;
  out.clear();
  AppendFrame(out, &shown, moved, ColorMode::kPalette, 25, 80);
  EXPECT_EQ(out, "\x1b[24;1H");
}

TEST(TerminalRender, FullFrameStaysInsideASmallTerminal) {
  VideoMemory video;
  std::string out;
  AppendFrame(out, nullptr, video, ColorMode::kPalette, 10, 40);
  // A terminal clamps a move past its edge, so cells addressed to row 11 would land on row 10 and
  // overwrite it.
  EXPECT_EQ(out.find("\x1b[11;"), std::string::npos);
  EXPECT_EQ(out.find(";41H"), std::string::npos);
}

TEST(TerminalRender, PlainTextTrimsBlanksAndTrailingRows) {
  VideoMemory video;
  video.Set(1, 2, Cell{'A', 0x70});
  video.Set(3, 0, Cell{0xC4, 0x07});
  video.Set(3, 1, Cell{0x01, 0x07});
  // Blank rows 0 and 2 stay as empty lines because text follows them.
  EXPECT_EQ(PlainText(video), "\n  A\n\n\u2500\u263A\n");
  EXPECT_EQ(PlainText(VideoMemory{}), "");
}

}  // namespace
}  // namespace platform
