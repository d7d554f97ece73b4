#include "terminal/key_decoder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "host/host_text.h"
#include "pc/cp857.h"
#include "pc/pc.h"
#include "pc/utf8.h"

namespace terminal {

namespace {

constexpr char kEsc = '\x1b';

// What a parser makes of the bytes at the start of the input.
enum class Outcome {
  kIncomplete,  // all the input so far may still become a key: wait for more
  kDropped,     // the first `length` bytes are no DOS key
  kCharacter,   // a one-byte key: `value` is the CP857 or control byte
  kKey,         // an extended key: `value` is the scan code
  kLacked,      // a character that CP857 lacks: kUnplaceableKey
  kAltDigit,    // a digit with Alt, of an Alt code: `value` is the digit
};

struct Parsed {
  Outcome outcome;
  std::size_t length;
  std::uint8_t value = 0;
};

constexpr std::uint8_t F(int n) { return static_cast<std::uint8_t>(pc::scan::kF1 + n - 1); }

struct Form {
  std::string_view afterEsc;
  std::uint8_t scan;
};

// Every escape sequence that is a key, as the bytes after the Esc. CSI
// sequences are looked up in the form CsiForm gives them.
constexpr Form kForms[] = {
    // Cursor keys, normal and application mode.
    {"[A", pc::scan::kUp}, {"[B", pc::scan::kDown}, {"[C", pc::scan::kRight}, {"[D", pc::scan::kLeft},
    {"OA", pc::scan::kUp}, {"OB", pc::scan::kDown}, {"OC", pc::scan::kRight}, {"OD", pc::scan::kLeft},
    // Home and End as letters, and the tilde forms of the editing keys.
    {"[H", pc::scan::kHome}, {"[F", pc::scan::kEnd}, {"OH", pc::scan::kHome}, {"OF", pc::scan::kEnd},
    {"[1~", pc::scan::kHome}, {"[7~", pc::scan::kHome}, {"[4~", pc::scan::kEnd}, {"[8~", pc::scan::kEnd},
    {"[2~", pc::scan::kIns}, {"[3~", pc::scan::kDel}, {"[5~", pc::scan::kPgUp}, {"[6~", pc::scan::kPgDn},
    // F1-F4 in SS3, and in CSI where a modifier comes with them (ESC [1;2P).
    {"OP", F(1)}, {"OQ", F(2)}, {"OR", F(3)}, {"OS", F(4)},
    {"[P", F(1)}, {"[Q", F(2)}, {"[R", F(3)}, {"[S", F(4)},
    // The Linux console's F1-F5.
    {"[[A", F(1)}, {"[[B", F(2)}, {"[[C", F(3)}, {"[[D", F(4)}, {"[[E", F(5)},
    // F1-F10 as tilde forms; 16 is skipped.
    {"[11~", F(1)}, {"[12~", F(2)}, {"[13~", F(3)}, {"[14~", F(4)}, {"[15~", F(5)},
    {"[17~", F(6)}, {"[18~", F(7)}, {"[19~", F(8)}, {"[20~", F(9)}, {"[21~", F(10)},
    // Alt with a letter, which the terminal sends as Esc and the letter:
    // Alt+U and Alt+E, with or without Shift.
    {"u", pc::scan::kAltU}, {"U", pc::scan::kAltU}, {"e", pc::scan::kAltE}, {"E", pc::scan::kAltE},
};

Parsed Lookup(std::string_view afterEsc, std::size_t length) {
  for (const Form& f : kForms) {
    if (f.afterEsc == afterEsc) return {Outcome::kKey, length, f.scan};
  }
  return {Outcome::kDropped, length};
}

bool IsFinal(char c) { return c >= 0x40 && c <= 0x7E; }

// The table form of a CSI sequence with these parameter bytes: a letter
// drops its parameters, so a modified key (ESC [1;5A) stays that key; a
// tilde keeps its first parameter. Empty when the parameters are not plain
// numbers, as in private sequences (ESC [?1;2c).
std::string_view CsiForm(std::string_view params, char final, std::array<char, 8>& out) {
  std::size_t size = 0;
  out[size++] = '[';
  bool first = true;
  for (const char p : params) {
    if (p == ';') {
      first = false;
    } else if (p < '0' || p > '9') {
      return {};
    } else if (first && final == '~') {
      if (size == 4) return {};  // no key has more than three digits
      out[size++] = p;
    }
  }
  out[size++] = final;
  return {out.data(), size};
}

// CSI: ESC [, parameter and intermediate bytes (0x20-0x3F), a final byte.
// The Linux console sends F1-F5 as ESC [ [ and a letter. Any other byte
// (another Esc, a control byte) ends the sequence unfinished; that byte is
// then read afresh.
Parsed ParseCsi(std::string_view in) {
  if (in.size() < 3) return {Outcome::kIncomplete, in.size()};
  if (in[2] == '[') {
    if (in.size() < 4) return {Outcome::kIncomplete, in.size()};
    if (!IsFinal(in[3])) return {Outcome::kDropped, 3};
    return Lookup(in.substr(1, 3), 4);
  }
  std::size_t end = 2;
  while (end < in.size() && in[end] >= 0x20 && in[end] <= 0x3F) ++end;
  if (end == in.size()) return {Outcome::kIncomplete, in.size()};
  if (!IsFinal(in[end])) return {Outcome::kDropped, end};
  std::array<char, 8> form;
  return Lookup(CsiForm(in.substr(2, end - 2), in[end], form), end + 1);
}

// Whether an xterm modifier parameter (1 plus 1 for Shift, 2 for Alt, 4
// for Ctrl, 8 for Meta) holds Alt.
bool HoldsAlt(std::string_view modifier) {
  int value = 0;
  for (const char digit : modifier) value = std::min(value * 10 + (digit - '0'), 1000);
  return value > 0 && ((value - 1) & 2) != 0;
}

// SS3: ESC O, the digits of a modifier where one is held (ESC O 3 q), and a
// final byte. The keypad's digits in application mode (p to y for 0 to 9)
// with Alt are the digits of an Alt code; any other modifier leaves its key
// as it is.
Parsed ParseSs3(std::string_view in) {
  std::size_t end = 2;
  while (end < in.size() && in[end] >= '0' && in[end] <= '9') ++end;
  if (end == in.size()) return {Outcome::kIncomplete, in.size()};
  const char final = in[end];
  if (!IsFinal(final)) return {Outcome::kDropped, end};
  if (final >= 'p' && final <= 'y' && HoldsAlt(in.substr(2, end - 2))) {
    return {Outcome::kAltDigit, end + 1, static_cast<std::uint8_t>(final - 'p')};
  }
  const char form[] = {'O', final};
  return Lookup({form, 2}, end + 1);
}

Parsed FromUnicode(char32_t c, std::size_t length) {
  const int b = pc::Cp857FromUnicode(c);
  if (b < 0) return {Outcome::kLacked, length};
  return {Outcome::kCharacter, length, static_cast<std::uint8_t>(b)};
}

// A character of the charset: its CP857 byte, or the key that stands for one
// CP857 lacks; dropped when the bytes are no character there.
Parsed ParseText(std::string_view in, host::CharsetDecoder& charset) {
  const pc::Utf8Decoded d = charset.Decode(in);
  if (d.status == pc::Utf8Status::kIncomplete) return {Outcome::kIncomplete, in.size()};
  if (d.status == pc::Utf8Status::kInvalid) return {Outcome::kDropped, d.length};
  return FromUnicode(d.code, d.length);
}

// A key that is no escape sequence: a control byte, ASCII, or a character.
Parsed ParseCharacter(std::string_view in, host::CharsetDecoder& charset) {
  const auto b = static_cast<unsigned char>(in[0]);
  if (b == 0x7F || b == 0x08) return {Outcome::kCharacter, 1, 0x08};  // Backspace as DEL or BS
  if (b < 0x80) return {Outcome::kCharacter, 1, b};
  return ParseText(in, charset);
}

// Esc: a CSI or SS3 sequence, the Esc key when another Esc follows, or Alt
// with a key: a digit, which a terminal sends alike from the top row and the
// keypad, is one of an Alt code, as the keypad's digits were on a PC; a key
// of the table is that key; any other is dropped whole.
Parsed ParseEsc(std::string_view in, host::CharsetDecoder& charset) {
  if (in.size() == 1) return {Outcome::kIncomplete, 1};
  if (in[1] == '[') return ParseCsi(in);
  if (in[1] == 'O') return ParseSs3(in);
  if (in[1] == kEsc) return {Outcome::kCharacter, 1, kEsc};
  if (in[1] >= '0' && in[1] <= '9') return {Outcome::kAltDigit, 2, static_cast<std::uint8_t>(in[1] - '0')};
  const Parsed alt = ParseCharacter(in.substr(1), charset);
  if (alt.outcome == Outcome::kIncomplete) return {Outcome::kIncomplete, in.size()};
  if (alt.length == 1) return Lookup(in.substr(1, 1), 2);
  return {Outcome::kDropped, 1 + alt.length};
}

}  // namespace

KeyDecoder::KeyDecoder(const std::string& charset) : charset_(charset) {}

void KeyDecoder::Feed(std::string_view bytes) {
  // A full buffer means the reader stopped taking keys; keep the newest.
  for (const char c : bytes) {
    if (size_ == buffer_.size()) Drop(1);
    buffer_[size_++] = c;
  }
}

void KeyDecoder::Drop(std::size_t count) {
  count = std::min(count, size_);
  std::memmove(buffer_.data(), buffer_.data() + count, size_ - count);
  size_ -= count;
}

std::string KeyDecoder::Next(int idleMs) {
  while (size_ > 0) {
    const std::string_view in(buffer_.data(), size_);
    Parsed p = in[0] == kEsc ? ParseEsc(in, charset_) : ParseCharacter(in, charset_);
    if (p.outcome == Outcome::kIncomplete) {
      if (idleMs < kEscTimeoutMs) return "";
      // The rest did not come in time: a lone Esc is the Esc key, anything
      // else unfinished is dropped.
      p = size_ == 1 && in[0] == kEsc ? Parsed{Outcome::kCharacter, 1, kEsc}
                                      : Parsed{Outcome::kDropped, size_};
    }
    Drop(p.length);
    if (p.outcome == Outcome::kCharacter) return std::string(1, static_cast<char>(p.value));
    if (p.outcome == Outcome::kKey) return pc::ExtendedKey(p.value);
    if (p.outcome == Outcome::kLacked) return std::string(pc::kUnplaceableKey);
    if (p.outcome == Outcome::kAltDigit) return pc::AltKeypadKey(p.value);
  }
  return "";
}

}  // namespace terminal
