// The line-input field through which all typing goes.
#pragma once

#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "window/toolkit.h"

namespace window {

// The keys that end a line input: one-byte keys by their byte, extended keys
// (0 and a scan code) by their scan code. Nothing else ends it, so a key
// string such as "\0P" is never mistaken for the scan codes 0 and 80.
class EndKeys {
 public:
  EndKeys(std::string_view oneByteKeys, std::initializer_list<std::uint8_t> scanCodes);
  bool Ends(std::string_view key) const;

 private:
  std::bitset<256> bytes_;
  std::bitset<256> scanCodes_;
};

// Edits one line of text in the window, from its cursor to the right, and
// returns when one of endKeys arrives. allowed limits the typed characters
// ("" = every byte from 32 up); maxLength <= 0 means as long as the row
// allows. text is the initial and the edited text, key the ending key.
// When the field has no room, returns at once with text and key unchanged.
void WindowInput(Toolkit& tk, int handle, std::string_view allowed, const EndKeys& endKeys,
                 int maxLength, std::string& text, std::string& key);

}  // namespace window
