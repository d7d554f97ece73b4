#include "platform/cp857.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(Utf8ToCp857(Cp857TextToUtf8(one)), one) << std::hex << b;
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
