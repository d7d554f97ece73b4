// The screen of ANSI art: small texts as ANSI editors write them, and what
// ANSI.SYS shows of each, row by row.
#include "comout/ansi_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/cp857.h"
#include "pc/utf8.h"

namespace comout {
namespace {

// The screen of a UTF-8 text; false where a character was refused.
bool Show(AnsiScreen& screen, std::string_view text) {
  bool taken = true;
  while (!text.empty()) {
    const pc::Utf8Decoded d = pc::DecodeUtf8(text);
    taken = screen.Take(d.code, d.status != pc::Utf8Status::kOk) && taken;
    text.remove_prefix(d.length);
  }
  return taken;
}

// The rows up to the last that holds anything but blanks, each without the
// blanks at its end.
std::vector<std::string> Shown(const AnsiScreen& screen) {
  std::vector<std::string> rows;
  for (const Row& row : screen.Rows()) {
    const std::string_view cells(row.data(), row.size());
    rows.emplace_back(cells.substr(0, cells.find_last_not_of(' ') + 1));
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

TEST(AnsiScreen, ShowsWhatAnsiSysShows) {
  const std::string a80(80, 'a');
  const struct {
    const char* what;
    std::string text;
    std::vector<std::string> rows;
  } cases[] = {
      {"line ends", "one\r\ntwo\nthree\rT", {"one", "two", "Three"}},
      {"a full row goes on by itself", a80 + "b", {a80, "b"}},
      {"and CR LF after it leaves a row empty", a80 + "\r\nb", {a80, "", "b"}},
      {"a tab prints blanks to the next eighth column", "ab\tc\rxyzw\t|", {"xyzw    |"}},
      {"a tab at the last column ends the row", std::string(79, '.') + "\tb", {std::string(79, '.'), "b"}},
      {"cursor forward over the row's cells", "a\x1B[5Cb\x1B[Cc", {"a     b c"}},
      {"forward stops at the last column", "\x1B[200Cab", {std::string(79, ' ') + "a", "b"}},
      {"back, not past the first column", "abcdef\x1B[3DX\x1B[99DY", {"YbcXef"}},
      {"up and down", "a\r\nb\x1B[AC\x1B[2BD", {"aC", "b", "  D"}},
      {"up stops at the top", "\x1B[5Ax", {"x"}},
      {"positions back into earlier rows", "1\r\n2\r\n3\x1B[1;5HA\x1B[2;3fB\x1B[HC", {"C   A", "2 B", "3"}},
      {"a position's 0 and missing numbers are 1", "\r\n\r\nz\x1B[0;0Hx\x1B[;4Hy\x1B[3Hw", {"x  y", "", "w"}},
      {"a column past the last is the last", "\x1B[1;200Hq", {std::string(79, ' ') + "q"}},
      {"column and row alone", "abc\x1B[2GX\x1B[3dY\x1B[GZ", {"aXc", "", "Z Y"}},
      {"save and restore", "ab\x1B[s\r\n\r\ncd\x1B[uEF", {"abEF", "", "cd"}},
      {"save and restore the DEC way", "ab\x1B" "7\x1B[3;1Hcd\x1B" "8EF", {"abEF", "", "cd"}},
      {"erase to the end of the row", "abcdef\x1B[3D\x1B[K", {"abc"}},
      {"erase to the cursor and all of a row", "abcdef\x1B[3D\x1B[1Kx\r\nghi\x1B[2K", {"   xef"}},
      {"erase the screen and go home", "abc\r\ndef\x1B[2Jx", {"x"}},
      {"erase below and above", "aaa\r\nbbb\r\nccc\x1B[2;2H\x1B[J", {"aaa", "b"}},
      {"erase above", "aaa\r\nbbb\r\nccc\x1B[2;2H\x1B[1J", {"", "  b", "ccc"}},
      {"colours and other renditions print nothing",
       "\x1B[0;1;33;44mA\x1B[mB\x1B[38;5;208mC\x1B[38:2:1:2:3mD", {"ABCD"}},
      {"private and unknown sequences are dropped whole", "a\x1B[?25lb\x1B[?7hc\x1B[=3hd\x1B[1 qe\x1B[5ne",
       {"abcdee"}},
      {"escapes of two characters", "a\x1B(Bb\x1B" "cc\x1B=d", {"abcd"}},
      {"a malformed sequence up to its final byte", "a\x1B[1?2Cb\x1B[1\x7F" "2Cc", {"abc"}},
      {"non-ASCII in a sequence makes it malformed", "a\x1B[1ş5Xb", {"ab"}},
      {"ESC before a character that ends no sequence", "a\x1B\x01" "b\x1Bşc", {"a\x01" "b\x9F" "c"}},
      {"ESC starts afresh inside a sequence", "a\x1B[12\x1B[3Cb", {"a   b"}},
      {"line ends act inside a sequence", "a\x1B[2\r\nCb", {"a", "  b"}},
      {"the other control characters are glyphs", "\x01\x02\x03\x08\x07\x7F", {"\x01\x02\x03\x08\x07\x7F"}},
      {"Turkish and box drawings", "╔═╗ çığ ŞİÖ", {std::string("╔═╗ çığ ŞİÖ"_cp)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AnsiScreen screen;
    EXPECT_TRUE(Show(screen, c.text));
    EXPECT_EQ(Shown(screen), c.rows);
    EXPECT_EQ(screen.FirstLost(), 0);
  }
}

TEST(AnsiScreen, ColoursAreNoted) {
  const struct {
    const char* text;
    bool coloured;
  } cases[] = {
      {"plain", false}, {"\x1B[0m\x1B[m\x1B[0;0mreset", false}, {"\x1B[1mbold", true}, {"\x1B[0;31mred", true},
      {"\x1B[7minverse", true}, {"\x1B[?1mprivate", false},
  };
  for (const auto& c : cases) {
    AnsiScreen screen;
    Show(screen, c.text);
    EXPECT_EQ(screen.Coloured(), c.coloured) << c.text;
  }
}

// The 92 rows are kept; what shows below them is lost, what shows nothing
// there is not, and the cursor may come back from there.
TEST(AnsiScreen, RowsBelowTheKeptOnesAreLost) {
  const struct {
    const char* what;
    std::string text;
    std::int64_t first;
    std::int64_t last;
    std::string lastRow;  // row 92
  } cases[] = {
      {"row 92 is kept", "\x1B[92Hz", 0, 0, "z"},
      {"row 93 is lost", "\x1B[93Hz", 93, 93, ""},
      {"a full row 92 goes on into row 93", "\x1B[92H" + std::string(81, 'y'), 93, 93, std::string(80, 'y')},
      {"blanks and line ends below show nothing", "\x1B[93H    \t\r\n\r\n", 0, 0, ""},
      {"rows 95 to 200", "\x1B[200Hb\x1B[95Ha", 95, 200, ""},
      {"back up after the lost rows", "\x1B[100Hx\x1B[99Ay\x1B[92Hq", 100, 100, "q"},
      {"a character CP857 lacks is lost there", "\x1B[94Hα", 94, 94, ""},
      {"clearing the screen forgets them", "\x1B[100Hx\x1B[2Jy", 0, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AnsiScreen screen;
    EXPECT_TRUE(Show(screen, c.text));
    EXPECT_EQ(screen.FirstLost(), c.first);
    EXPECT_EQ(screen.LastLost(), c.last);
    const Row& row = screen.Rows().back();
    const std::string_view cells(row.data(), row.size());
    EXPECT_EQ(cells.substr(0, cells.find_last_not_of(' ') + 1), c.lastRow);
  }
}

// A character without a CP857 byte, or bytes that are no character, are
// refused where they would print in a kept row; a blank stands there.
TEST(AnsiScreen, WhatCp857LacksIsRefusedInTheKeptRows) {
  AnsiScreen screen;
  EXPECT_TRUE(Show(screen, "ab"));
  EXPECT_FALSE(screen.Take(U'α'));
  EXPECT_FALSE(screen.Take(0, true));
  EXPECT_TRUE(screen.Take(U'c'));
  EXPECT_EQ(Shown(screen), std::vector<std::string>{"ab  c"});
  // In a sequence it is no character to print, only a malformed sequence.
  EXPECT_TRUE(Show(screen, "\x1B[1"));
  EXPECT_TRUE(screen.Take(U'α'));
  EXPECT_TRUE(Show(screen, "2Cd"));
  EXPECT_EQ(Shown(screen), std::vector<std::string>{"ab  cd"});
}

}  // namespace
}  // namespace comout
