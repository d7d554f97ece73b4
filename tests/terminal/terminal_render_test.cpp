#include "terminal/terminal_render.h"

#include <gtest/gtest.h>

#include <string>

namespace terminal {
namespace {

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
  const int ansi[] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(AnsiColor(bios[i]), ansi[i]) << i;
}

// From a terminal state not known, an SGR resets and selects everything;
// from a known attribute, only what differs when that is shorter.
TEST(TerminalRender, AttributeSendsTheShorterOfAResetAndAChange) {
  constexpr int kNotKnown = kUnknownAttribute;
  const struct {
    int from;
    std::uint8_t to;
    ColorMode mode;
    const char* sgr;
  } cases[] = {
      {kNotKnown, 0x07, ColorMode::kPalette, "\x1b[0;37;40m"},
      {kNotKnown, 0x1F, ColorMode::kPalette, "\x1b[0;97;44m"},
      {kNotKnown, 0x4E, ColorMode::kPalette, "\x1b[0;93;41m"},
      {kNotKnown, 0x97, ColorMode::kPalette, "\x1b[0;5;37;44m"},
      {kNotKnown, 0x3F, ColorMode::kTrueColor, "\x1b[0;38;2;255;255;255;48;2;0;170;170m"},
      {kNotKnown, 0x06, ColorMode::kTrueColor, "\x1b[0;38;2;170;85;0;48;2;0;0;0m"},
      {kNotKnown, 0x07, ColorMode::kMono, "\x1b[0m"},
      {kNotKnown, 0x70, ColorMode::kMono, "\x1b[0;7m"},
      {kNotKnown, 0x8F, ColorMode::kMono, "\x1b[0;5;1m"},
      // Both colours differ, nothing to clear: the change is shorter.
      {0x07, 0x70, ColorMode::kPalette, "\x1b[30;47m"},
      {0x1F, 0x1E, ColorMode::kPalette, "\x1b[93m"},
      {0x1F, 0x4F, ColorMode::kPalette, "\x1b[41m"},
      {0x07, 0x87, ColorMode::kPalette, "\x1b[5m"},
      {0x97, 0x17, ColorMode::kPalette, "\x1b[25m"},
      // Blink off and both colours: "25;30;47" is no shorter than "0;30;47".
      {0x87, 0x70, ColorMode::kPalette, "\x1b[0;30;47m"},
      {0x3F, 0x3E, ColorMode::kTrueColor, "\x1b[38;2;255;255;85m"},
      {0x3F, 0x8F, ColorMode::kTrueColor, "\x1b[5;48;2;0;0;0m"},
      // Mono: a flag turned off costs more than a reset; alike shows nothing.
      {0x70, 0x07, ColorMode::kMono, "\x1b[0m"},
      {0x07, 0x70, ColorMode::kMono, "\x1b[7m"},
      {0x07, 0x17, ColorMode::kMono, ""},
      {0x8F, 0x0F, ColorMode::kMono, "\x1b[25m"},
  };
  for (const auto& c : cases) {
    std::string out;
    AppendAttribute(out, c.from, c.to, c.mode);
    EXPECT_EQ(out, c.sgr) << std::hex << c.from << " to " << int(c.to);
    EXPECT_EQ(AttributeLength(c.from, c.to, c.mode), static_cast<int>(out.size()));
  }
}

TEST(TerminalRender, ColourModeFollowsTheEnvironment) {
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

TEST(TerminalRender, MovesTakeTheShortestForm) {
  const struct {
    int fromRow, fromCol, row, col;
    const char* bytes;
  } cases[] = {
      {3, 10, 3, 10, ""},
      {3, 10, 3, 0, "\r"},
      {3, 10, 3, 9, "\b"},
      {3, 10, 3, 7, "\b\b\b"},
      {3, 10, 3, 5, "\x1b[5D"},
      {3, 10, 3, 11, "\x1b[C"},
      {3, 10, 3, 79, "\x1b[69C"},
      {3, 10, 4, 10, "\x1b[B"},
      {3, 10, 1, 10, "\x1b[2A"},
      {3, 10, 20, 0, "\x1b[21H"},
      {3, 10, 20, 40, "\x1b[21;41H"},
      {3, 10, 0, 0, "\x1b[H"},
      {-1, -1, 3, 10, "\x1b[4;11H"},
      {3, 70, 3, 5, "\x1b[6G"},
      {20, 10, 3, 10, "\x1b[4d"},
      {3, 10, 4, 0, "\r\n"},
      {3, 0, 5, 0, "\n\n"},
      {3, 10, 5, 0, "\r\n\n"},
      {12, 0, 15, 0, "\n\n\n"},
      {3, 10, 7, 0, "\x1b[8H"},
      {13, 10, 14, 2, "\r\n\x1b[2C"},
      {15, 10, 14, 0, "\x1b[A\r"},
      // After the last column the row is known, the column is not.
      {3, -1, 3, 0, "\r"},
      {3, -1, 3, 10, "\x1b[11G"},
      {3, -1, 4, 0, "\r\n"},
      {3, -1, 4, 10, "\x1b[5;11H"},
  };
  for (const auto& c : cases) {
    std::string out;
    AppendMove(out, c.fromRow, c.fromCol, c.row, c.col);
    EXPECT_EQ(out, c.bytes) << c.fromRow << "," << c.fromCol << " to " << c.row << "," << c.col;
  }
}

// Trailing blanks go, and the empty rows above the first text and below the
// last; the empty rows between texts stay, and the blanks that lead a row.
TEST(TerminalRender, PlainTextTrimsBlanksAndEmptyRowsAround) {
  pc::VideoMemory video;
  video.Set(1, 2, pc::Cell{'A', 0x70});
  video.Set(3, 0, pc::Cell{0xC4, 0x07});
  video.Set(3, 1, pc::Cell{0x01, 0x07});
  EXPECT_EQ(PlainText(video), "  A\n\n\u2500\u263A\n");
  EXPECT_EQ(PlainText(pc::VideoMemory{}), "");
}

}  // namespace
}  // namespace terminal
