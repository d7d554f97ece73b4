/*
 * Checks code page 857 in both directions: the _cp literal that makes bytes of UTF-8 source text,
 * the table of screen glyphs, and the table of text characters with its reverse lookup. The last
 * test derives its expected characters from the glyph table and lists by hand the five bytes that
 * differ, so a changed glyph changes what is expected of the text table too.
 */
#include "pc/cp857.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace pc {
namespace {

TEST(Cp857, LiteralTurnsUtf8IntoCodePageBytes) {
  EXPECT_EQ("ESC - Çıkış "_cp, std::string_view("ESC - \x80\x8Dk\x8D\x9F "));
  EXPECT_EQ("ESC - Çıkış "_cp.size(), 12u);
  EXPECT_EQ("İĞŞÖÜÇ ığşöüç"_cp, std::string_view("\x98\xA6\x9E\x99\x9A\x80 \x8D\xA7\x9F\x94\x81\x87"));
  EXPECT_EQ("\x18\x19 - x"_cp, std::string_view("\x18\x19 - x"));
  // C4 leads a two-byte sequence, but a second C4 cannot continue it, so both bytes stay as they
  // are.
  EXPECT_EQ("\xC4\xC4"_cp, std::string_view("\xC4\xC4"));
}

TEST(Cp857, ControlGlyphsAreThePcGraphics) {
  EXPECT_EQ(kCp857Glyphs[0x01], U'\u263A');
  EXPECT_EQ(kCp857Glyphs[0x18], U'\u2191');
  EXPECT_EQ(kCp857Glyphs[0x19], U'\u2193');
  EXPECT_EQ(kCp857Glyphs[0x7F], U'\u2302');
  EXPECT_EQ(kCp857Glyphs[0x00], U' ');
  EXPECT_EQ(kCp857Glyphs[0xFF], U' ');
  // Control glyphs are never what a typed character becomes.
  EXPECT_EQ(Cp857FromUnicode(U'\u263A'), -1);
  EXPECT_EQ(Cp857FromUnicode(U'§'), 0xF5);
}

// The characters of text files are what the screen shows, except where two
// bytes look alike there: each of those gets a character of its own.
TEST(Cp857, TextCharactersAreTheScreenGlyphsToldApart) {
  const struct {
    int byte;
    char32_t character;
  } apart[] = {
      {0x14, U'\u204B'}, {0x15, U'\u2E39'}, {0xF0, U'\u00AD'}, {0xF2, U'\u25AE'}, {0xFF, U'\u00A0'},
  };
  for (int b = 0; b < 256; ++b) {
    const auto* other = std::find_if(std::begin(apart), std::end(apart), [&](const auto& a) { return a.byte == b; });
    const char32_t expected = other == std::end(apart) ? kCp857Glyphs[b] : other->character;
    EXPECT_EQ(kCp857TextCharacters[b], expected) << std::hex << b;
    // Byte 0 cannot come back: its glyph is the same blank as 0x20's, and a blank gives 0x20. 0xFF
    // can, since its text character is U+00A0.
    if (b != 0) {
      EXPECT_EQ(Cp857ByteOfTextCharacter(expected), b) << std::hex << b;
    }
  }
  EXPECT_EQ(Cp857ByteOfTextCharacter(U' '), 0x20) << "0x00 shows as a blank and stays one";
  EXPECT_EQ(Cp857ByteOfTextCharacter(U'\u263A'), 0x01);
  EXPECT_EQ(Cp857ByteOfTextCharacter(U'\u2302'), 0x7F);
  EXPECT_EQ(Cp857ByteOfTextCharacter(U'\u25AF'), 0xE7);
  EXPECT_EQ(Cp857ByteOfTextCharacter(U'¶'), 0xF4);
  EXPECT_EQ(Cp857ByteOfTextCharacter(U'ş'), 0x9F);
  // Characters that no byte stands for, raw controls among them: byte 0x7F is reached through
  // U+2302, not through U+007F.
  for (const char32_t c : {U'\u03B1', U'\uFFFD', U'\t', U'\0', U'\x7F', U'\x80'}) {
    EXPECT_EQ(Cp857ByteOfTextCharacter(c), -1) << std::hex << static_cast<int>(c);
  }
}

}  // namespace
}  // namespace pc
