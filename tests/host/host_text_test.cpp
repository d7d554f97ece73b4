#include "host/host_text.h"

#include <gtest/gtest.h>

#include <string>

#include "pc/cp857.h"

namespace host {
namespace {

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
  const std::string x(1, pc::kUnreadableCharacter);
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

// A reader fed a stream in pieces learns where each character ends, and
// when a piece ends inside one.
TEST(Cp857, TheDecoderGivesOneCharacterAtATime) {
  const struct {
    const char* charset;
    std::string bytes;
    pc::Utf8Decoded decoded;
  } cases[] = {
      {"UTF-8", "\xC5\x9F" "ey", {pc::Utf8Status::kOk, U'ş', 2}},
      {"UTF-8", "\xE2\x98", {pc::Utf8Status::kIncomplete, 0, 2}},
      {"UTF-8", "\xFF" "a", {pc::Utf8Status::kInvalid, 0, 1}},
      {"ISO-8859-9", "\xFE" "ey", {pc::Utf8Status::kOk, U'ş', 1}},
      {"ISO-8859-9", "a", {pc::Utf8Status::kOk, U'a', 1}},
      {"EUC-JP", "\xA4\xA2x", {pc::Utf8Status::kOk, U'\u3042', 2}},
      {"EUC-JP", "\xA4", {pc::Utf8Status::kIncomplete, 0, 1}},
      {"EUC-JP", "\xFF\xFF", {pc::Utf8Status::kInvalid, 0, 1}},
      {"NO-SUCH-CHARSET", "\xC5\x9F", {pc::Utf8Status::kOk, U'ş', 2}},  // read as UTF-8
  };
  for (const auto& c : cases) {
    CharsetDecoder decoder(c.charset);
    const pc::Utf8Decoded d = decoder.Decode(c.bytes);
    EXPECT_EQ(d.status, c.decoded.status) << c.charset << " " << c.bytes;
    EXPECT_EQ(d.code, c.decoded.code) << c.charset << " " << c.bytes;
    EXPECT_EQ(d.length, c.decoded.length) << c.charset << " " << c.bytes;
  }
}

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
}  // namespace host
