#include "platform/key_decoder.h"

#include <algorithm>
#include <cstring>

#include "platform/cp857.h"
#include "platform/pc.h"

namespace platform {

namespace {

// Scan codes of CSI sequences ending in "~", by their first parameter.
std::uint8_t TildeKey(int param) {
  switch (param) {
    case 1: case 7: return scan::kHome;
    case 2: return scan::kIns;
    case 3: return scan::kDel;
    case 4: case 8: return scan::kEnd;
    case 5: return scan::kPgUp;
    case 6: return scan::kPgDn;
    case 11: case 12: case 13: case 14: case 15: return static_cast<std::uint8_t>(scan::kF1 + param - 11);
    case 17: case 18: case 19: case 20: case 21: return static_cast<std::uint8_t>(scan::kF1 + param - 12);
    default: return 0;
  }
}

// Scan codes of the final letters shared by CSI and SS3 forms.
std::uint8_t LetterKey(unsigned char c) {
  switch (c) {
    case 'A': return scan::kUp;
    case 'B': return scan::kDown;
    case 'C': return scan::kRight;
    case 'D': return scan::kLeft;
    case 'H': return scan::kHome;
    case 'F': return scan::kEnd;
    case 'P': return scan::kF1;
    case 'Q': return static_cast<std::uint8_t>(scan::kF1 + 1);
    case 'R': return static_cast<std::uint8_t>(scan::kF1 + 2);
    case 'S': return static_cast<std::uint8_t>(scan::kF1 + 3);
    default: return 0;
  }
}

std::string Extended(std::uint8_t code) { return code == 0 ? std::string() : ExtendedKey(code); }

}  // namespace

void KeyDecoder::Feed(std::string_view bytes) {
  // A full buffer means the reader stopped taking keys; keep the newest.
  for (const char c : bytes) {
    if (size_ == buffer_.size()) Drop(1);
    buffer_[size_++] = static_cast<unsigned char>(c);
  }
}

void KeyDecoder::Drop(std::size_t count) {
  count = std::min(count, size_);
  std::memmove(buffer_.data(), buffer_.data() + count, size_ - count);
  size_ -= count;
}

std::string KeyDecoder::Next(int idleMs) {
  while (size_ > 0) {
    const unsigned char b = buffer_[0];
    const bool timedOut = idleMs >= kEscTimeoutMs;

    if (b == 0x1B) {
      if (size_ == 1) {
        if (!timedOut) return "";
        Drop(1);
        return "\x1B";
      }
      const unsigned char kind = buffer_[1];
      if (kind == 0x1B) {  // Esc pressed before another sequence
        Drop(1);
        return "\x1B";
      }
      if (kind == 'O') {  // SS3: one final byte
        if (size_ < 3) {
          if (!timedOut) return "";
          Drop(size_);
          continue;
        }
        const std::uint8_t code = LetterKey(buffer_[2]);
        Drop(3);
        if (code != 0) return Extended(code);
        continue;
      }
      if (kind == '[') {  // CSI: parameters, then a final byte 0x40..0x7E
        std::size_t i = 2;
        if (i < size_ && buffer_[i] == '[') {  // Linux console F1..F5: ESC [ [ A..E
          if (size_ < 4) {
            if (!timedOut) return "";
            Drop(size_);
            continue;
          }
          const unsigned char f = buffer_[3];
          Drop(4);
          if (f >= 'A' && f <= 'E') return Extended(static_cast<std::uint8_t>(scan::kF1 + f - 'A'));
          continue;
        }
        while (i < size_ && (buffer_[i] < 0x40 || buffer_[i] > 0x7E)) ++i;
        if (i == size_) {
          if (!timedOut) return "";
          Drop(size_);
          continue;
        }
        const unsigned char final = buffer_[i];
        int first = 0;
        bool firstDone = false;
        bool plain = true;  // only digits and ';' before the final byte
        for (std::size_t k = 2; k < i; ++k) {
          const unsigned char p = buffer_[k];
          if (p >= '0' && p <= '9') {
            if (!firstDone) first = std::min(first * 10 + (p - '0'), 1000);
          } else if (p == ';') {
            firstDone = true;
          } else {
            plain = false;
          }
        }
        Drop(i + 1);
        if (!plain) continue;
        const std::uint8_t code = final == '~' ? TildeKey(first) : LetterKey(final);
        if (code != 0) return Extended(code);
        continue;
      }
      // Esc and another byte (Alt and a key): not a DOS key.
      Drop(2);
      continue;
    }

    if (b == 0x7F || b == 0x08) {
      Drop(1);
      return "\x08";
    }
    if (b < 0x80) {
      Drop(1);
      return std::string(1, static_cast<char>(b));
    }

    // UTF-8: the letter's CP857 byte, or nothing when CP857 lacks it.
    const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    if (length == 1) {
      Drop(1);
      continue;
    }
    if (size_ < length) {
      if (!timedOut) return "";
      Drop(size_);
      continue;
    }
    const std::string_view seq(reinterpret_cast<const char*>(buffer_.data()), length);
    const Utf8Decoded d = DecodeUtf8(seq);
    Drop(d.length);
    const int byte = d.status == Utf8Status::kOk ? Cp857FromUnicode(d.code) : -1;
    if (byte >= 0) return std::string(1, static_cast<char>(byte));
  }
  return "";
}

}  // namespace platform
