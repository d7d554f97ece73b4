// Code page 857: the PC's glyph for every byte, the reverse map for typed
// and written text, and the `_cp` literal that turns a UTF-8 literal into
// CP857 bytes at compile time.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "pc/utf8.h"

namespace pc {

// What stands in CP857 text for a character that has no CP857 byte, or for
// bytes that are no character of the host's charset. No DOS name holds it,
// so such a name can never be shortened into another one.
inline constexpr char kUnreadableCharacter = '\0';

// What the PC shows for each byte. 0x00 and 0xFF are blank cells; the two
// unassigned slots, 0xE7 and 0xF2, show a hollow box.
inline constexpr std::array<char32_t, 256> kCp857Glyphs = {
    U' ',    U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'\u2302',
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ı', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'İ', U'Ö', U'Ü', U'ø', U'£', U'Ø', U'Ş', U'ş',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'Ğ', U'ğ', U'¿', U'®', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    U'░', U'▒', U'▓', U'│', U'┤', U'Á', U'Â', U'À', U'©', U'╣', U'║', U'╗', U'╝', U'¢', U'¥', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'ã', U'Ã', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'¤',
    U'º', U'ª', U'Ê', U'Ë', U'È', U'€', U'Í', U'Î', U'Ï', U'┘', U'┌', U'█', U'▄', U'¦', U'Ì', U'▀',
    U'Ó', U'ß', U'Ô', U'Ò', U'õ', U'Õ', U'µ', U'\u25AF', U'×', U'Ú', U'Û', U'Ù', U'ì', U'ÿ', U'¯', U'´',
    U'-', U'±', U'\u25AF', U'¾', U'¶', U'§', U'÷', U'¸', U'°', U'¨', U'·', U'¹', U'³', U'²', U'■', U' ',
};

// The character that stands for each byte in the host's text files: what the
// PC shows for it, and for every byte but 0x00 a character of its own, so
// that a text written with it reads back into the same bytes. 0x00 shows as
// a blank and stays one. Where the screen shows two bytes alike, one of them
// gets the character it means or one that looks like it: the pilcrow and the
// section sign are 0xF4 and 0xF5, as typed, and the control bytes that show
// them get the reversed pilcrow and the top half section sign; 0xF0 is the
// soft hyphen, 0xFF the no-break space, and of the two unassigned slots 0xE7
// is the hollow box and 0xF2 the filled one.
inline constexpr std::array<char32_t, 256> kCp857TextCharacters = [] {
  std::array<char32_t, 256> table = kCp857Glyphs;
  table[0x14] = U'\u204B';
  table[0x15] = U'\u2E39';
  table[0xF0] = U'\u00AD';
  table[0xF2] = U'\u25AE';
  table[0xFF] = U'\u00A0';
  return table;
}();

// A byte and the character that stands for it.
struct CharacterByte {
  char32_t character;
  int byte;
};

// A reverse map of a table of 256 characters for a binary search: each byte
// that `takes` accepts with its character, sorted by character and, for a
// character that several bytes have, lowest byte first. The bytes it refuses
// sort last and are never found.
template <typename Takes>
constexpr std::array<CharacterByte, 256> ReverseMap(const std::array<char32_t, 256>& characters, Takes takes) {
  constexpr char32_t kNone = 0xFFFFFFFF;
  std::array<CharacterByte, 256> map{};
  for (int b = 0; b < 256; ++b) map[static_cast<std::size_t>(b)] = {takes(b) ? characters[static_cast<std::size_t>(b)] : kNone, b};
  std::sort(map.begin(), map.end(), [](const CharacterByte& x, const CharacterByte& y) {
    return x.character != y.character ? x.character < y.character : x.byte < y.byte;
  });
  return map;
}

// The lowest byte of map whose character c is, or -1.
constexpr int FindByte(const std::array<CharacterByte, 256>& map, char32_t c) {
  const auto found = std::lower_bound(map.begin(), map.end(), c,
                                      [](const CharacterByte& e, char32_t value) { return e.character < value; });
  return found != map.end() && found->character == c && c != 0xFFFFFFFF ? found->byte : -1;
}

inline constexpr auto kTextCharacterBytes = ReverseMap(kCp857TextCharacters, [](int b) { return b != 0; });

// The byte whose character in kCp857TextCharacters c is, or -1. A blank is
// 0x20.
constexpr int Cp857ByteOfTextCharacter(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return static_cast<int>(c);
  return FindByte(kTextCharacterBytes, c);
}

static_assert([] {
  for (int b = 1; b < 256; ++b) {
    if (Cp857ByteOfTextCharacter(kCp857TextCharacters[static_cast<std::size_t>(b)]) != b) return false;
  }
  return true;
}(), "every byte but 0x00 needs a character of its own");

// The glyphs of 0x80 to 0xFE but the unassigned slots and 0xF0, whose
// glyph is a second hyphen.
inline constexpr auto kGlyphBytes =
    ReverseMap(kCp857Glyphs, [](int b) { return b >= 0x80 && b < 0xFF && b != 0xE7 && b != 0xF0 && b != 0xF2; });

// The CP857 byte for a Unicode character that text may hold, or -1. Control
// glyphs (0x00-0x1F, 0x7F) and the unassigned slots have no reverse mapping;
// soft hyphen and no-break space map to 0xF0 and 0xFF.
constexpr int Cp857FromUnicode(char32_t c) {
  if (c < 0x80) return (c >= 0x20 && c != 0x7F) ? static_cast<int>(c) : -1;
  if (c == U'\u00AD') return 0xF0;
  if (c == U'\u00A0') return 0xFF;
  return FindByte(kGlyphBytes, c);
}

// Upper case as DOS compares names: ASCII letters and the accented letters of
// CP857 that have a capital; the dotless and dotted i fold to I.
constexpr std::uint8_t Cp857Fold(std::uint8_t b) {
  if (b >= 'a' && b <= 'z') return static_cast<std::uint8_t>(b - 32);
  switch (b) {
    case 0x87: return 0x80; case 0x81: return 0x9A; case 0x82: return 0x90;
    case 0x83: return 0xB6; case 0x84: return 0x8E; case 0x85: return 0xB7;
    case 0x86: return 0x8F; case 0x88: return 0xD2; case 0x89: return 0xD3;
    case 0x8A: return 0xD4; case 0x8B: return 0xD8; case 0x8C: return 0xD7;
    case 0x8D: return 'I';  case 0x98: return 'I';  case 0x91: return 0x92;
    case 0x93: return 0xE2; case 0x94: return 0x99; case 0x95: return 0xE3;
    case 0x96: return 0xEA; case 0x97: return 0xEB; case 0x9B: return 0x9D;
    case 0x9F: return 0x9E; case 0xA0: return 0xB5; case 0xA1: return 0xD6;
    case 0xA2: return 0xE0; case 0xA3: return 0xE9; case 0xA4: return 0xA5;
    case 0xA7: return 0xA6; case 0xC6: return 0xC7; case 0xE4: return 0xE5;
    case 0xEC: return 0xDE;
    default: return b;
  }
}

// The dotted capital İ, which DOS folds to I with the small letters.
inline constexpr std::uint8_t kCp857DottedCapitalI = 0x98;

// Whether a CP857 byte is a small letter (one with a capital) or a capital
// letter.
constexpr bool Cp857Small(std::uint8_t b) { return b != kCp857DottedCapitalI && Cp857Fold(b) != b; }
inline constexpr std::array<bool, 256> kCp857Capitals = [] {
  std::array<bool, 256> capitals{};
  for (int b = 0; b < 256; ++b) {
    if (Cp857Small(static_cast<std::uint8_t>(b))) capitals[Cp857Fold(static_cast<std::uint8_t>(b))] = true;
  }
  capitals[kCp857DottedCapitalI] = true;
  return capitals;
}();
constexpr bool Cp857Capital(std::uint8_t b) { return kCp857Capitals[b]; }

// A fixed-size UTF-8 literal usable as a template argument.
template <std::size_t N>
struct Utf8Literal {
  char text[N]{};
  constexpr Utf8Literal(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
  }
};

template <std::size_t N>
struct Cp857Bytes {
  char bytes[N]{};
  std::size_t size = 0;
  constexpr std::string_view view() const { return {bytes, size}; }
};

// Converts at compile time; a character without a CP857 byte stops the build.
// Escapes such as "\x18" pass through as the byte they name.
template <std::size_t N>
consteval Cp857Bytes<N> ToCp857(const Utf8Literal<N>& lit) {
  Cp857Bytes<N> out;
  const std::string_view s(lit.text, N - 1);
  std::size_t i = 0;
  while (i < s.size()) {
    const Utf8Decoded d = DecodeUtf8(s.substr(i));
    if (d.status != Utf8Status::kOk) {
      // A lone byte that starts no UTF-8 sequence is taken as a raw byte.
      if (d.length != 1) throw "broken UTF-8 sequence";
      out.bytes[out.size++] = s[i++];
      continue;
    }
    const int b = d.code < 0x80 ? static_cast<int>(d.code) : Cp857FromUnicode(d.code);
    if (b < 0) throw "character has no CP857 byte";
    out.bytes[out.size++] = static_cast<char>(b);
    i += d.length;
  }
  return out;
}

template <Utf8Literal S>
inline constexpr auto kCp857Storage = ToCp857(S);

}  // namespace pc

// "Çıkış"_cp is the CP857 byte string of the literal, in static storage.
template <pc::Utf8Literal S>
constexpr std::string_view operator""_cp() {
  return pc::kCp857Storage<S>.view();
}
