#include "platform/cp857.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "platform/host_text.h"
#include "platform/terminal_pc.h"

namespace platform {
namespace {

TEST(Cp857, LiteralTurnsUtf8IntoCodePageBytes) {
  EXPECT_EQ("ESC - Çıkış "_cp, std::string_view("ESC - \x80\x8Dk\x8D\x9F "));
  EXPECT_EQ("ESC - Çıkış "_cp.size(), 12u);
  EXPECT_EQ("İĞŞÖÜÇ ığşöüç"_cp, std::string_view("\x98\xA6\x9E\x99\x9A\x80 \x8D\xA7\x9F\x94\x81\x87"));
  EXPECT_EQ("\x18\x19 - x"_cp, std::string_view("\x18\x19 - x"));
  EXPECT_EQ("\xC4\xC4"_cp, std::string_view("\xC4\xC4"));
}

TEST(Cp857, EveryAssignedByteRoundTripsThroughUnicode) {
  for (int b = 0x20; b < 0x100; ++b) {
    if (b == 0x7F || b == 0xE7 || b == 0xF2) continue;
    const std::string one(1, static_cast<char>(b));
    EXPECT_EQ(CharsetToCp857(Cp857TextToUtf8(one), "UTF-8"), one) << std::hex << b;
  }
}

// Host text that CP857 cannot hold is marked where it stood, never dropped:
// a name with such a character must not become a shorter, other name.
TEST(Cp857, UnreadableCharactersAreMarkedInTheirPlace) {
  const std::string x(1, kUnreadableCharacter);
  const struct {
    const char* charset;
    std::string text;
    std::string cp857;
  } cases[] = {
      {"UTF-8", "NOTES.TXT", "NOTES.TXT"},
      {"UTF-8", "\xC5\x9F" "ey", "\x9F" "ey"},         // şey
      {"UTF-8", "a\xCE\xB1" "b", "a" + x + "b"},       // a Greek alpha
      {"UTF-8", "\xff\xfe", x + x},                    // no UTF-8 at all
      {"UTF-8", "a\xC0\xAF", "a" + x + x},             // an overlong "/"
      {"UTF-8", "ab\xE2\x82", "ab" + x},               // cut off at the end
      {"ISO-8859-9", "\xFE" "ey", "\x9F" "ey"},        // şey in Latin-5
      {"ISO-8859-9", "a\x85", "a" + x},                 // a C1 control: no CP857 byte
      {"UTF-16LE", std::string("a\0\0\xD8", 4), "a" + x},  // a lone surrogate cut off
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CharsetToCp857(c.text, c.charset), c.cp857) << c.charset << " " << c.text;
  }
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
  for (const char32_t c : {U'\u03B1', U'\uFFFD', U'\t', U'\0', U'\x7F', U'\x80'}) {
    EXPECT_EQ(Cp857ByteOfTextCharacter(c), -1) << std::hex << static_cast<int>(c);
  }
}

// A reader fed a stream in pieces learns where each character ends, and
// when a piece ends inside one.
TEST(Cp857, TheDecoderGivesOneCharacterAtATime) {
  const struct {
    const char* charset;
    std::string bytes;
    Utf8Decoded decoded;
  } cases[] = {
      {"UTF-8", "\xC5\x9F" "ey", {Utf8Status::kOk, U'ş', 2}},
      {"UTF-8", "\xE2\x98", {Utf8Status::kIncomplete, 0, 2}},
      {"UTF-8", "\xFF" "a", {Utf8Status::kInvalid, 0, 1}},
      {"ISO-8859-9", "\xFE" "ey", {Utf8Status::kOk, U'ş', 1}},
      {"ISO-8859-9", "a", {Utf8Status::kOk, U'a', 1}},
      {"EUC-JP", "\xA4\xA2x", {Utf8Status::kOk, U'\u3042', 2}},
      {"EUC-JP", "\xA4", {Utf8Status::kIncomplete, 0, 1}},
      {"EUC-JP", "\xFF\xFF", {Utf8Status::kInvalid, 0, 1}},
      {"NO-SUCH-CHARSET", "\xC5\x9F", {Utf8Status::kOk, U'ş', 2}},  // read as UTF-8
  };
  for (const auto& c : cases) {
    CharsetDecoder decoder(c.charset);
    const Utf8Decoded d = decoder.Decode(c.bytes);
    EXPECT_EQ(d.status, c.decoded.status) << c.charset << " " << c.bytes;
    EXPECT_EQ(d.code, c.decoded.code) << c.charset << " " << c.bytes;
    EXPECT_EQ(d.length, c.decoded.length) << c.charset << " " << c.bytes;
  }
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST(HostText, ArgumentsBecomeACp857CommandTail) {
  char prog[] = "dorvekap", a[] = "/c", b[] = "şeker.txt", c[] = "€x";
  char* argv[] = {prog, a, b, c, nullptr};
  EXPECT_EQ(CommandTailFromArguments(4, argv), " /c \x9F" "eker.txt \xD5x");
  EXPECT_EQ(CommandTailFromArguments(1, argv), "");
}

TEST(HostText, NamesOnDiskUseTheLocaleEncoding) {
  EXPECT_EQ(Cp857ToLocale("\x9F" "EY.TXT"), std::optional<std::string>("şEY.TXT"));
  EXPECT_EQ(Cp857ToLocale("A\xE7"), std::nullopt);
}

}  // namespace
}  // namespace platform
