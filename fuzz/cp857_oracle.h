// What the fuzz targets' oracles take CP857 text to be, kept apart from the
// program's own conversions: the character of each byte and its UTF-8 form.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pc/cp857.h"

namespace fuzz {

// The Unicode character of a CP857 byte, or 0 for none (the byte 0 and the
// unassigned slots). Below 0x80 a byte is itself, control bytes included;
// 0xF0 and 0xFF are the soft hyphen and the no-break space, whatever the
// screen shows for them.
inline char32_t CharOf(std::uint8_t b) {
  if (b < 0x80) return b;
  if (b == 0xF0) return U'\u00AD';
  if (b == 0xFF) return U'\u00A0';
  const char32_t glyph = pc::kCp857Glyphs[b];
  return glyph == U'\u25AF' ? 0 : glyph;
}

// The CP857 byte of a character, or -1 when CP857 lacks it.
inline int ByteOf(char32_t c) {
  static const std::vector<std::int16_t> bytes = [] {
    std::vector<std::int16_t> t(0x10000, -1);  // all of CP857 is below U+10000
    for (int b = 1; b <= 0xFF; ++b) {
      if (const char32_t ch = CharOf(static_cast<std::uint8_t>(b)); ch != 0) t[ch] = static_cast<std::int16_t>(b);
    }
    return t;
  }();
  return c < bytes.size() ? bytes[c] : -1;
}

// UTF-8 of a character of the Basic Multilingual Plane, where all of CP857 is.
inline std::string Utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | c >> 6);
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | c >> 12);
    s += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

}  // namespace fuzz
