/*
 * Pins down the UTF-8 decoder and encoder, first each against sequences written out by hand, then
 * against each other. The hand-written cases sit at the edges of each sequence length, around the
 * surrogates and at U+10FFFF. The closing round trip then covers every scalar value, which alone
 * would not notice an error that both directions share.
 */
#include "pc/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pc {
namespace {

// The length of a bad sequence tells how far to step before decoding again: it counts the bytes
// that could still have begun a character, and is at least 1. F0 9F 98 C5 9F gives 3, which leaves
// C5 9F to be read as ş, while E0 80 AF gives 1, because 80 may not follow E0. A sequence is
// incomplete, not invalid, only when the input ends while more bytes could still finish it.
TEST(Utf8, DecodesOnlyWellFormedSequences) {
  struct Case {
    const char* name;
    // A string made from a plain literal ends at its first NUL, so the NUL case is built by count.
    std::string bytes;
    Utf8Status status;
    char32_t code;
    std::size_t length;
  };
  constexpr auto kOk = Utf8Status::kOk;
  constexpr auto kIncomplete = Utf8Status::kIncomplete;
  constexpr auto kInvalid = Utf8Status::kInvalid;
  const std::vector<Case> cases = {
      {"ASCII, rest ignored", "a\x80", kOk, U'a', 1},
      {"NUL", std::string(1, '\0'), kOk, 0, 1},
      {"two bytes, lowest", "\xc2\x80", kOk, 0x80, 2},
      {"two bytes", "\xc5\x9f", kOk, U'ş', 2},
      {"two bytes, highest", "\xdf\xbf", kOk, 0x7FF, 2},
      {"three bytes, lowest", "\xe0\xa0\x80", kOk, 0x800, 3},
      {"three bytes", "\xe2\x82\xac", kOk, U'€', 3},
      {"last before the surrogates", "\xed\x9f\xbf", kOk, 0xD7FF, 3},
      {"first after the surrogates", "\xee\x80\x80", kOk, 0xE000, 3},
      {"three bytes, highest", "\xef\xbf\xbf", kOk, 0xFFFF, 3},
      {"four bytes, lowest", "\xf0\x90\x80\x80", kOk, 0x10000, 4},
      {"four bytes, highest", "\xf4\x8f\xbf\xbf", kOk, 0x10FFFF, 4},
      {"overlong two-byte lead C0", "\xc0\xaf", kInvalid, 0, 1},
      {"overlong two-byte lead C1", "\xc1\xbf", kInvalid, 0, 1},
      {"overlong three bytes", "\xe0\x80\xaf", kInvalid, 0, 1},
      {"overlong four bytes", "\xf0\x8f\xbf\xbf", kInvalid, 0, 1},
      {"surrogate, lowest", "\xed\xa0\x80", kInvalid, 0, 1},
      {"surrogate, highest", "\xed\xbf\xbf", kInvalid, 0, 1},
      {"past U+10FFFF", "\xf4\x90\x80\x80", kInvalid, 0, 1},
      {"lead F5", "\xf5\x80\x80\x80", kInvalid, 0, 1},
      {"lead FF", "\xff", kInvalid, 0, 1},
      {"stray continuation", "\x80", kInvalid, 0, 1},
      {"lead then ASCII", "\xc5q", kInvalid, 0, 1},
      {"cut after one continuation", "\xe2\x82q", kInvalid, 0, 2},
      {"cut after two continuations", "\xf0\x9f\x98\xc5\x9f", kInvalid, 0, 3},
      {"two-byte lead alone", "\xc5", kIncomplete, 0, 1},
      {"three bytes, one missing", "\xe2\x82", kIncomplete, 0, 2},
      {"four bytes, one missing", "\xf0\x9f\x98", kIncomplete, 0, 3},
  };
  for (const Case& c : cases) {
    const Utf8Decoded d = DecodeUtf8(c.bytes);
    EXPECT_EQ(d.status, c.status) << c.name;
    EXPECT_EQ(d.length, c.length) << c.name;
    // For the other statuses the table's 0 is only a filler, and the decoded code is left
    // unchecked.
    if (c.status == kOk) {
      EXPECT_EQ(d.code, c.code) << c.name;
    }
  }
}

TEST(Utf8, EncodesEveryScalarValueSoThatItDecodesBack) {
  const std::vector<std::pair<char32_t, std::string_view>> forms = {
      {U'a', "a"},
      {0x7F, "\x7f"},
      {0x80, "\xc2\x80"},
      {0x7FF, "\xdf\xbf"},
      {0x800, "\xe0\xa0\x80"},
      {U'€', "\xe2\x82\xac"},
      {0xFFFF, "\xef\xbf\xbf"},
      {0x10000, "\xf0\x90\x80\x80"},
      {0x10FFFF, "\xf4\x8f\xbf\xbf"},
      // What UTF-8 cannot carry becomes the replacement character.
      {0xD800, "\xef\xbf\xbd"},
      {0xDFFF, "\xef\xbf\xbd"},
      {0x110000, "\xef\xbf\xbd"},
  };
  for (const auto& [c, bytes] : forms) {
    EXPECT_EQ(EncodeUtf8(c).view(), bytes) << std::hex << std::uint32_t{c};
  }

  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    // Surrogates encode as U+FFFD and would not decode to themselves, so the loop jumps from
    // U+D7FF to U+E000.
    if (c == 0xD800) c = 0xE000;
    const Utf8Bytes e = EncodeUtf8(c);
    const Utf8Decoded d = DecodeUtf8(e.view());
    // Assertions end the test at the first mismatch, where expectations could report over a
    // million.
    ASSERT_EQ(d.status, Utf8Status::kOk) << std::hex << std::uint32_t{c};
    ASSERT_EQ(d.code, c);
    ASSERT_EQ(d.length, e.size);
  }
}

}  // namespace
}  // namespace pc
