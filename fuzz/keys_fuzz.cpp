// Arbitrary bytes from the terminal, fed to the key decoder in pieces of up
// to one terminal read, each followed by an idle time and as many polls as
// give keys. In UTF-8, Latin-5 and GB18030 input:
// - every byte is used up: once the input has been idle long enough, nothing
//   waits and no key comes;
// - every key is spelled by the input: taken in order, each key needs a
//   stretch of the input after the previous key's that spells it (a
//   character its encoding, an extended key an Esc and a sequence, a key
//   with Alt an Esc and the digit or letter);
// - without an Esc, in UTF-8 and Latin-5, the keys are known outright: the
//   input's characters in order (the key of a refused character for those
//   CP857 lacks), less the invalid bytes and a character cut short by a
//   timeout.
#include <fuzzer/FuzzedDataProvider.h>
#include <iconv.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cp857_oracle.h"
#include "pc/pc.h"
#include "terminal/key_decoder.h"

namespace {

using fuzz::CharOf;
using terminal::KeyDecoder;

constexpr int kTimeout = KeyDecoder::kEscTimeoutMs;

enum class Charset { kUtf8, kLatin5, kGb18030 };

// Latin-5 is Latin-1 with six Turkish letters in place of Icelandic ones.
char32_t Latin5(std::uint8_t b) {
  switch (b) {
    case 0xD0: return U'Ğ';
    case 0xDD: return U'İ';
    case 0xDE: return U'Ş';
    case 0xF0: return U'ğ';
    case 0xFD: return U'ı';
    case 0xFE: return U'ş';
    default: return b;
  }
}

// GB18030 has no short rule; iconv spells the character.
std::string Gb18030(char32_t c) {
  iconv_t cd = iconv_open("GB18030", "UTF-32LE");
  if (cd == reinterpret_cast<iconv_t>(-1)) std::abort();
  const std::array<char, 4> utf32 = {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8 & 0xFF),
                                     static_cast<char>(c >> 16 & 0xFF), static_cast<char>(c >> 24)};
  char* in = const_cast<char*>(utf32.data());
  std::size_t inLeft = utf32.size();
  std::array<char, 8> out{};
  char* to = out.data();
  std::size_t toLeft = out.size();
  if (iconv(cd, &in, &inLeft, &to, &toLeft) == static_cast<std::size_t>(-1)) std::abort();
  iconv_close(cd);
  return std::string(out.data(), out.size() - toLeft);
}

// How the input may spell each one-byte key: none for 0x7F and the
// unassigned slots.
using Spellings = std::array<std::vector<std::string>, 256>;

Spellings SpellingsIn(Charset charset) {
  Spellings s;
  for (int k = 0; k < 0x80; ++k) s[k] = {std::string(1, static_cast<char>(k))};
  s[0x08].push_back("\x7f");  // Backspace sends DEL or BS
  s[0x7F].clear();
  for (int k = 0x80; k <= 0xFF; ++k) {
    const char32_t c = CharOf(static_cast<std::uint8_t>(k));
    if (c == 0) continue;
    switch (charset) {
      case Charset::kUtf8:
        s[k] = {fuzz::Utf8(c)};
        break;
      case Charset::kLatin5:
        for (int b = 0x80; b <= 0xFF; ++b) {
          if (Latin5(static_cast<std::uint8_t>(b)) == c) s[k] = {std::string(1, static_cast<char>(b))};
        }
        break;
      case Charset::kGb18030:
        s[k] = {Gb18030(c)};
        break;
    }
  }
  return s;
}

bool IsExtendedScan(std::uint8_t code) {
  using namespace pc::scan;
  const std::uint8_t named[] = {kUp, kDown, kLeft, kRight, kHome, kEnd, kIns, kDel, kPgUp, kPgDn};
  return std::find(std::begin(named), std::end(named), code) != std::end(named) ||
         (code >= kF1 && code < kF1 + 10);
}

// Every byte beyond ASCII.
const std::string kBeyondAscii = [] {
  std::string bytes;
  for (int b = 0x80; b <= 0xFF; ++b) bytes += static_cast<char>(b);
  return bytes;
}();

// Whether the keys can be found in the input in order, each in its own
// stretch after the one before. Taking the stretch that ends first each
// time leaves the most room for the rest.
bool SpelledInOrder(std::string_view input, const std::vector<std::string>& keys, const Spellings& spellings) {
  std::size_t at = 0;
  for (const std::string& key : keys) {
    std::size_t end = std::string_view::npos;
    const auto earliest = [&](std::string_view s, std::size_t length) {
      const std::size_t p = input.find(s, at);
      if (p != std::string_view::npos && p + length <= input.size()) end = std::min(end, p + length);
    };
    if (key == pc::kUnplaceableKey) {
      // A character beyond ASCII: at least one byte of it.
      const std::size_t p = input.find_first_of(kBeyondAscii, at);
      if (p != std::string_view::npos) end = p + 1;
    } else if (pc::AltKeypadDigit(key) >= 0) {
      // A digit of an Alt code: Esc and the digit, or an SS3 keypad key
      // with a modifier (Esc, O, the modifier and a final byte).
      earliest(std::string("\x1b") + static_cast<char>('0' + pc::AltKeypadDigit(key)), 2);
      earliest("\x1bO", 4);
    } else if (key.size() == 2 && key[0] == '\0' &&
               (key[1] == pc::scan::kAltU || key[1] == pc::scan::kAltE)) {
      // Alt with the letter: Esc and the letter in either case.
      const char letter = key[1] == pc::scan::kAltU ? 'u' : 'e';
      earliest(std::string("\x1b") + letter, 2);
      earliest(std::string("\x1b") + static_cast<char>(letter - 'a' + 'A'), 2);
    } else if (key.size() == 2 && key[0] == '\0') {
      if (!IsExtendedScan(static_cast<std::uint8_t>(key[1]))) return false;
      // Esc, [ or O, and at least a final byte.
      earliest("\x1b[", 3);
      earliest("\x1bO", 3);
    } else if (key.size() == 1) {
      for (const std::string& s : spellings[static_cast<std::uint8_t>(key[0])]) earliest(s, s.size());
    } else {
      return false;
    }
    if (end == std::string_view::npos) return false;
    at = end;
  }
  return true;
}

std::string AsciiKey(std::uint8_t b) { return std::string(1, static_cast<char>(b == 0x7F ? 0x08 : b)); }

void AddCharacterKey(char32_t c, std::vector<std::string>& keys) {
  const int k = fuzz::ByteOf(c);
  keys.emplace_back(k >= 0 ? std::string(1, static_cast<char>(k)) : std::string(pc::kUnplaceableKey));
}

// The keys of UTF-8 text without an Esc that arrives in runs, each ended by
// a timeout: a character cut by the end of its run is lost, as is a byte
// that starts no valid character.
void Utf8Keys(std::string_view run, std::vector<std::string>& keys) {
  std::size_t i = 0;
  while (i < run.size()) {
    const auto lead = static_cast<std::uint8_t>(run[i]);
    if (lead < 0x80) {
      keys.push_back(AsciiKey(lead));
      ++i;
      continue;
    }
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || lead > 0xF4) {
      ++i;
      continue;
    }
    char32_t c = lead & (0x7F >> length);
    std::size_t k = 1;
    for (; k < length && i + k < run.size() && (static_cast<std::uint8_t>(run[i + k]) & 0xC0) == 0x80; ++k) {
      c = c << 6 | (static_cast<std::uint8_t>(run[i + k]) & 0x3F);
    }
    if (k < length && i + k == run.size()) return;  // cut short: nothing else is in the run
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (k < length || c < least[length] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
      ++i;  // its continuation bytes go one by one after it
      continue;
    }
    AddCharacterKey(c, keys);
    i += length;
  }
}

std::vector<std::string> KeysWithoutEsc(std::string_view input, const std::vector<std::size_t>& runEnds,
                                        Charset charset) {
  std::vector<std::string> keys;
  if (charset == Charset::kLatin5) {
    for (const char ch : input) {
      const auto b = static_cast<std::uint8_t>(ch);
      if (b < 0x80) {
        keys.push_back(AsciiKey(b));
      } else {
        AddCharacterKey(Latin5(b), keys);
      }
    }
    return keys;
  }
  std::size_t start = 0;
  for (const std::size_t end : runEnds) {
    Utf8Keys(input.substr(start, end - start), keys);
    start = end;
  }
  return keys;
}

// Polls until no key comes; every key uses up at least one byte.
void Drain(KeyDecoder& decoder, int idleMs, std::size_t bytesFed, std::vector<std::string>& keys) {
  for (std::size_t polls = 0; polls <= bytesFed; ++polls) {
    std::string key = decoder.Next(idleMs);
    if (key.empty()) return;
    keys.push_back(std::move(key));
  }
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::array<Spellings, 3> spellings = {SpellingsIn(Charset::kUtf8), SpellingsIn(Charset::kLatin5),
                                                     SpellingsIn(Charset::kGb18030)};
  FuzzedDataProvider fuzz(data, size);
  const auto charset = static_cast<Charset>(fuzz.ConsumeIntegralInRange<int>(0, 2));
  std::optional<KeyDecoder> decoder;
  switch (charset) {
    case Charset::kUtf8: decoder.emplace(); break;
    case Charset::kLatin5: decoder.emplace("ISO-8859-9"); break;
    case Charset::kGb18030: decoder.emplace("GB18030"); break;
  }

  std::string input;
  std::vector<std::size_t> runEnds;  // where a timeout came
  std::vector<std::string> keys;
  while (fuzz.remaining_bytes() > 0) {
    const std::size_t length = fuzz.ConsumeIntegralInRange<std::size_t>(1, KeyDecoder::kMaxFeed);
    const int idleMs = fuzz.ConsumeIntegralInRange<int>(0, 2 * kTimeout);
    const std::string piece = fuzz.ConsumeBytesAsString(length);
    decoder->Feed(piece);
    input += piece;
    Drain(*decoder, idleMs, input.size(), keys);
    if (idleMs >= kTimeout) {
      if (decoder->Pending()) std::abort();
      runEnds.push_back(input.size());
    }
  }
  Drain(*decoder, kTimeout, input.size(), keys);
  runEnds.push_back(input.size());
  if (decoder->Pending() || !decoder->Next(kTimeout).empty()) std::abort();

  const auto& spelled = spellings[static_cast<std::size_t>(charset)];
  if (!SpelledInOrder(input, keys, spelled)) std::abort();
  if (charset != Charset::kGb18030 && input.find('\x1b') == std::string::npos &&
      keys != KeysWithoutEsc(input, runEnds, charset)) {
    std::abort();
  }
  return 0;
}
