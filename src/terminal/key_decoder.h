// Turns the bytes a terminal sends into DOS key strings. A pure state
// machine: it is fed bytes and told how long the input has been idle, so a
// lone Esc can be told from the start of an escape sequence without a clock.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "host/host_text.h"

namespace terminal {

class KeyDecoder {
 public:
  // An Esc with nothing after it for this long is the Esc key.
  static constexpr int kEscTimeoutMs = 30;
  // The most bytes the reader passes in one Feed. The decoder holds that
  // many after the start of a key that waits for its rest.
  static constexpr std::size_t kMaxFeed = 256;

  // Characters typed in UTF-8.
  KeyDecoder() : KeyDecoder("UTF-8") {}
  // Characters typed in the charset iconv knows by this name, such as
  // "ISO-8859-9"; UTF-8 when the name is UTF-8 or unknown to iconv.
  explicit KeyDecoder(const std::string& charset);

  void Feed(std::string_view bytes);
  // The next key, or "" when none is complete. idleMs is the time since the
  // last byte arrived; it resolves a pending lone Esc and drops an unfinished
  // sequence.
  std::string Next(int idleMs);
  // Whether bytes wait that may still become a key.
  bool Pending() const { return size_ > 0; }

 private:
  void Drop(std::size_t count);
  std::array<char, 2 * kMaxFeed> buffer_{};
  std::size_t size_ = 0;
  host::CharsetDecoder charset_;
};

}  // namespace terminal
