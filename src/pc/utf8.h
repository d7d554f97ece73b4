// The program's one UTF-8 codec, usable at compile time. Decoding is strict:
// overlong forms, surrogates and code points above U+10FFFF are invalid. It
// tells a sequence the input ends inside from one that can never become
// valid, so a reader of streamed bytes knows when to wait for more.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pc {

enum class Utf8Status { kOk, kIncomplete, kInvalid };

struct Utf8Decoded {
  Utf8Status status;
  char32_t code;       // the character, when kOk
  std::size_t length;  // kOk: the sequence; kIncomplete: all of the input;
                       // kInvalid: the bytes to skip before decoding afresh
};

// Decodes the sequence at the start of s, which is not empty.
constexpr Utf8Decoded DecodeUtf8(std::string_view s) {
  const auto lead = static_cast<unsigned char>(s[0]);
  if (lead < 0x80) return {Utf8Status::kOk, lead, 1};
  // The lead byte fixes the length and the range of the second byte; those
  // ranges are what shut out overlong forms, surrogates and values past
  // U+10FFFF.
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {Utf8Status::kInvalid, 0, 1};
  }
  char32_t code = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if (k == s.size()) return {Utf8Status::kIncomplete, 0, k};
    const auto b = static_cast<unsigned char>(s[k]);
    if (b < low || b > high) return {Utf8Status::kInvalid, 0, k};
    code = (code << 6) | (b & 0x3F);
    low = 0x80;
    high = 0xBF;
  }
  return {Utf8Status::kOk, code, length};
}

struct Utf8Bytes {
  char bytes[4]{};
  std::uint8_t size = 0;
  constexpr std::string_view view() const { return {bytes, size}; }
};

// The UTF-8 form of c; a surrogate or a value past U+10FFFF becomes U+FFFD.
constexpr Utf8Bytes EncodeUtf8(char32_t c) {
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = U'\uFFFD';
  Utf8Bytes out;
  const auto put = [&](char32_t b) { out.bytes[out.size++] = static_cast<char>(b); };
  if (c < 0x80) {
    put(c);
  } else if (c < 0x800) {
    put(0xC0 | (c >> 6));
    put(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    put(0xE0 | (c >> 12));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  } else {
    put(0xF0 | (c >> 18));
    put(0x80 | ((c >> 12) & 0x3F));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  }
  return out;
}

inline void AppendUtf8(std::string& out, char32_t c) { out += EncodeUtf8(c).view(); }

}  // namespace pc
