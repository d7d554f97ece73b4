/*
 * Feeds byte strings to a KeyDecoder and compares the keys that come out. The tables go through
 * Decode, which uses a fresh decoder for each case; the later tests drive Feed, Next and Pending
 * by hand, because they check what happens between reads. Time is passed to Next as a number of
 * idle milliseconds, so no test sleeps.
 */
#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/pc.h"

namespace terminal {
namespace {

// Feeds all bytes at once and collects every key, with input idle long
// enough for a trailing lone Esc to count.
std::vector<std::string> Decode(std::string_view bytes, const std::string& charset = "UTF-8") {
  KeyDecoder d(charset);
  d.Feed(bytes);
  std::vector<std::string> keys;
  // The order of the two loops matters. Idle time 0 takes the keys that are already complete; only
  // then does the full timeout settle what is left, a lone Esc becoming a key and an unfinished
  // sequence being dropped. An empty string means there is no key.
  for (std::string k = d.Next(0); !k.empty(); k = d.Next(0)) keys.push_back(k);
  for (std::string k = d.Next(KeyDecoder::kEscTimeoutMs); !k.empty();
       k = d.Next(KeyDecoder::kEscTimeoutMs)) {
    keys.push_back(k);
  }
  return keys;
}

std::string Ext(std::uint8_t code) { return pc::ExtendedKey(code); }
// Takes an int so that bytes above 0x7F, such as 0x9F, can be written without a cast.
std::string Byte(int b) { return std::string(1, static_cast<char>(b)); }
const std::string kLacked(pc::kUnplaceableKey);

struct Case {
  const char* name;
  std::string bytes;
  std::vector<std::string> keys;
};

TEST(KeyDecoder, TurnsTerminalBytesIntoDosKeys) {
  // Some literals are cut in two because a hex escape takes in every hex digit after it: "\xac"
  // directly followed by b would be read as one escape. The plain letters after a dropped sequence
  // are there on purpose. In "\x1bOzq" the q must arrive and the z must not, which shows that the
  // decoder drops exactly the sequence and goes on right behind it.
  const std::vector<Case> cases = {
      {"CSI arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {Ext(72), Ext(80), Ext(77), Ext(75)}},
      {"SS3 arrows", "\x1bOA\x1bOB\x1bOC\x1bOD", {Ext(72), Ext(80), Ext(77), Ext(75)}},
      {"Home End CSI", "\x1b[H\x1b[F", {Ext(71), Ext(79)}},
      {"Home End SS3", "\x1bOH\x1bOF", {Ext(71), Ext(79)}},
      {"Home End tilde", "\x1b[1~\x1b[4~\x1b[7~\x1b[8~", {Ext(71), Ext(79), Ext(71), Ext(79)}},
      {"Ins Del PgUp PgDn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {Ext(82), Ext(83), Ext(73), Ext(81)}},
      {"F1-F4 SS3", "\x1bOP\x1bOQ\x1bOR\x1bOS", {Ext(59), Ext(60), Ext(61), Ext(62)}},
      {"F1-F5 tilde", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~",
       {Ext(59), Ext(60), Ext(61), Ext(62), Ext(63)}},
      {"F6-F10 tilde", "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
       {Ext(64), Ext(65), Ext(66), Ext(67), Ext(68)}},
      {"Linux console F1 F5", "\x1b[[A\x1b[[E", {Ext(59), Ext(63)}},
      {"modified arrow keeps its key", "\x1b[1;5A", {Ext(72)}},
      {"modified F-key and tilde keys keep their key", "\x1b[1;2P\x1b[3;5~\x1b[5;3~\x1b[15;2~",
       {Ext(59), Ext(83), Ext(73), Ext(63)}},
      {"Backspace as DEL or BS", "\x7f\x08", {Byte(8), Byte(8)}},
      {"Enter Tab", "\r\t", {Byte(13), Byte(9)}},
      {"Ctrl letters", "\x01\x13\x16\x04\x07", {Byte(1), Byte(19), Byte(22), Byte(4), Byte(7)}},
      {"printable ASCII", "a?~ ", {"a", "?", "~", " "}},
      {"Turkish letters", "şİğüçöıŞĞÜÇÖ",
       {Byte(0x9F), Byte(0x98), Byte(0xA7), Byte(0x81), Byte(0x87), Byte(0x94), Byte(0x8D),
        Byte(0x9E), Byte(0xA6), Byte(0x9A), Byte(0x80), Byte(0x99)}},
      {"characters CP857 lacks are keys of their own", "a\xe2\x82\xac" "b\xf0\x9f\x98\x80" "c\xce\xb1" "\xe2\x80\x94",
       {"a", Byte(0xD5), "b", kLacked, "c", kLacked, kLacked}},
      {"unknown CSI dropped whole", "x\x1b[200~y\x1b[?1;2cz", {"x", "y", "z"}},
      {"unknown SS3 dropped", "\x1bOzq", {"q"}},
      {"unknown console form dropped", "\x1b[[Zq", {"q"}},
      {"control byte ends a CSI and counts", "\x1b[1\rq\x1bO\tw", {Byte(13), "q", Byte(9), "w"}},
      {"Alt and a Turkish letter dropped whole", "\x1b\xc5\x9fq", {"q"}},
      {"Alt and a letter dropped", "\x1bxq", {"q"}},
      {"Alt and a digit, from the top row or the keypad, is an Alt code's", "\x1b" "1\x1b" "9\x1b" "0a",
       {pc::AltKeypadKey(1), pc::AltKeypadKey(9), pc::AltKeypadKey(0), "a"}},
      {"Alt and the keypad in application mode", "\x1bO3q\x1bO3y\x1bO4p",
       {pc::AltKeypadKey(1), pc::AltKeypadKey(9), pc::AltKeypadKey(0)}},
      {"the keypad without Alt dropped", "\x1bOq\x1bO5q" "a", {"a"}},
      {"a modified SS3 key keeps its key", "\x1bO2P\x1bO5A", {Ext(59), Ext(72)}},
      {"Alt+U and Alt+E, with or without Shift", "\x1bu\x1bU\x1b" "e\x1b" "E",
       {Ext(pc::scan::kAltU), Ext(pc::scan::kAltU), Ext(pc::scan::kAltE), Ext(pc::scan::kAltE)}},
      {"Esc before a sequence", "\x1b\x1b[A", {Byte(27), Ext(72)}},
      {"lone Esc after the timeout", "\x1b", {Byte(27)}},
      {"stray continuation byte dropped", "\x80q", {"q"}},
      {"Esc inside CSI starts a new sequence", "\x1b[1\x1b[A", {Ext(72)}},
      {"Esc inside SS3 starts a new sequence", "\x1bO\x1b[B", {Ext(80)}},
      {"Esc inside a console F-key starts a new sequence", "\x1b[[\x1b[C", {Ext(77)}},
      {"overlong forms dropped", "\xc0\xaf" "a\xe0\x80\xaf" "b\xe0\x85\x9f" "c\xf0\x80\x80\xaf" "d",
       {"a", "b", "c", "d"}},
      {"surrogates dropped", "\xed\xa0\x80" "a\xed\xbf\xbf" "b", {"a", "b"}},
      {"beyond U+10FFFF dropped", "\xf4\x90\x80\x80" "a\xf5\x80\x80\x80" "b", {"a", "b"}},
      {"truncated sequence drops only its start", "\xe2q\xc5\x1b[A\xf0\x9f\x98" "b",
       {"q", Ext(72), "b"}},
      {"truncated sequence at the end of the input", "\xe2q", {"q"}},
  };
  // EXPECT rather than ASSERT, so one failing row does not hide the rest; the name tells which it
  // was.
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), c.keys) << c.name;
}

// Input in a charset other than UTF-8, named as a locale's LC_CTYPE would
// name it; the locale itself need not be installed.
TEST(KeyDecoder, ReadsCharactersInTheGivenCharset) {
  struct CharsetCase {
    const char* name;
    const char* charset;
    std::string bytes;
    std::vector<std::string> keys;
  };
  // The same two bytes, c5 9f, appear twice to show that the charset decides. In ISO-8859-9 they
  // are two characters, one that CP857 has at 0x8F and one it lacks; under the unknown name they
  // are read as UTF-8 and give the single key 0x9F. In the row of invalid bytes, the final a8 is
  // the first half of a character that never ends, and the timeout drops it.
  const std::vector<CharsetCase> cases = {
      {"Turkish letters in Latin-5", "ISO-8859-9",
       "\xfe\xdd\xf0\xfc\xe7\xf6\xfd\xde\xd0\xdc\xc7\xd6",
       {Byte(0x9F), Byte(0x98), Byte(0xA7), Byte(0x81), Byte(0x87), Byte(0x94), Byte(0x8D),
        Byte(0x9E), Byte(0xA6), Byte(0x9A), Byte(0x80), Byte(0x99)}},
      {"keys and ASCII as in UTF-8", "ISO-8859-9", "a\x1b[A\x7f\x1b[[Bb\r",
       {"a", Ext(72), Byte(8), Ext(60), "b", Byte(13)}},
      {"UTF-8 bytes are Latin-5 characters", "ISO-8859-9", "\xc5\x9f", {Byte(0x8F), kLacked}},
      {"Alt and a Latin-5 letter dropped whole", "ISO-8859-9", "\x1b\xfeq", {"q"}},
      {"two-byte characters", "GB18030", "\xa8\xb9\xa8\xa6", {Byte(0x81), Byte(0x82)}},
      {"characters CP857 lacks", "GB18030", "\xd6\xd0q", {kLacked, "q"}},
      {"invalid bytes dropped", "GB18030", "\xffq\xa8", {"q"}},
      {"unknown charset read as UTF-8", "NO-SUCH-CHARSET", "\xc5\x9f", {Byte(0x9F)}},
  };
  for (const CharsetCase& c : cases) EXPECT_EQ(Decode(c.bytes, c.charset), c.keys) << c.name;
}

TEST(KeyDecoder, WaitsForTheRestOfASplitCharacterInACharset) {
  KeyDecoder d("GB18030");
  d.Feed("\xa8");
  // The idle time of 5 has to stay below kEscTimeoutMs, or the half character would be dropped
  // instead of kept. Pending tells it apart from having no input at all.
  EXPECT_EQ(d.Next(5), "");
  EXPECT_TRUE(d.Pending());
  d.Feed("\xb9");
  EXPECT_EQ(d.Next(0), Byte(0x81));
  EXPECT_FALSE(d.Pending());
}

TEST(KeyDecoder, WaitsForTheRestOfASplitSequence) {
  // Each inner list is one key cut into the pieces in which it arrives, and entry i of expected is
  // its key, so both lists must grow together. In the pair "\x1b[1" and "\x1b[A" the second Esc
  // abandons the first sequence, and the arrow alone comes out.
  const std::vector<std::vector<std::string>> splits = {
      {"\x1b", "[", "A"}, {"\x1b[", "2", "~"}, {"\x1bO", "P"},
      {"\xc5", "\x9f"}, {"\xe2\x82", "\xac"}, {"\x1b[1", "\x1b[A"}, {"\x1b", "7"}, {"\x1bO", "3", "r"}};
  const std::vector<std::string> expected = {Ext(72), Ext(82), Ext(59), Byte(0x9F), Byte(0xD5),
                                             Ext(72), pc::AltKeypadKey(7), pc::AltKeypadKey(2)};
  for (std::size_t i = 0; i < splits.size(); ++i) {
    KeyDecoder d;
    // Feeds all pieces but the last; after each one there must be no key yet, but something
    // pending.
    for (std::size_t p = 0; p + 1 < splits[i].size(); ++p) {
      d.Feed(splits[i][p]);
      EXPECT_EQ(d.Next(5), "") << "split " << i << " piece " << p;
      EXPECT_TRUE(d.Pending());
    }
    d.Feed(splits[i].back());
    // Idle time 0 is enough here: once the last piece is in, the key must not wait for the
    // timeout.
    EXPECT_EQ(d.Next(0), expected[i]) << "split " << i;
    EXPECT_FALSE(d.Pending());
  }
}

// The terminal hands over a full read while the start of a character or a
// sequence waits for the rest: nothing of either may be lost.
TEST(KeyDecoder, AFullReadAfterAnUnfinishedKeyLosesNothing) {
  constexpr std::size_t kRead = KeyDecoder::kMaxFeed;
  const std::vector<Case> cases = {
      {"UTF-8 character", "\xc5\x9f", {Byte(0x9F)}},
      {"CSI sequence", "\x1b[A", {Ext(72)}},
  };
  for (const Case& c : cases) {
    KeyDecoder d;
    // Both feeds are exactly kRead bytes long. The first is kRead - 1 letters and the opening byte
    // of the key; the second is the rest of the key, filled up with b. For the two-byte character
    // that is 1 + (kRead - 1) bytes, so the decoder has to hold kRead + 1 bytes, the one kept back
    // and a full read.
    d.Feed(std::string(kRead - 1, 'a') + c.bytes.substr(0, 1));
    std::vector<std::string> keys;
    for (std::string k = d.Next(0); !k.empty(); k = d.Next(0)) keys.push_back(k);
    // The exact count shows that the opening byte neither came out as a key nor cost a letter.
    EXPECT_EQ(keys, std::vector<std::string>(kRead - 1, "a")) << c.name;
    d.Feed(c.bytes.substr(1) + std::string(kRead - (c.bytes.size() - 1), 'b'));
    EXPECT_EQ(d.Next(0), c.keys[0]) << c.name;
  }
}

TEST(KeyDecoder, LoneEscOnlyAfterTheTimeout) {
  KeyDecoder d;
  d.Feed("\x1b");
  EXPECT_EQ(d.Next(0), "");
  // One millisecond short of the limit still gives nothing, and the limit itself gives the key, so
  // the bound is inclusive.
  EXPECT_EQ(d.Next(KeyDecoder::kEscTimeoutMs - 1), "");
  EXPECT_EQ(d.Next(KeyDecoder::kEscTimeoutMs), "\x1b");
  EXPECT_FALSE(d.Pending());
  // Checked when compiling: raising the timeout above 50 breaks the build, not just a test run.
  static_assert(KeyDecoder::kEscTimeoutMs <= 50);
}

TEST(KeyDecoder, UnfinishedSequenceIsDroppedAfterTheTimeout) {
  KeyDecoder d;
  d.Feed("\x1b[12");
  // The bytes are dropped as a whole, not handed out as Esc, [, 1 and 2.
  EXPECT_EQ(d.Next(KeyDecoder::kEscTimeoutMs), "");
  EXPECT_FALSE(d.Pending());
  // The letter doubles as a check that the decoder has started afresh. Had it still been inside
  // the sequence, "a" would have ended it as its final byte and no key would have come out.
  d.Feed("a");
  EXPECT_EQ(d.Next(0), "a");
}

}  // namespace
}  // namespace terminal
