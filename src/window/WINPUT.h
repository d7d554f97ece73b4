// The line-input field through which all typing goes.
#pragma once

#include <string>
#include <string_view>

#include "window/toolkit.h"

namespace window {

// Edits one line of text in the window, from its cursor to the right, and
// returns when a key of endKeys (one-byte keys) or an extended key whose
// scan code is in endScanCodes arrives. allowed limits the typed characters
// ("" = every byte from 32 up); maxLength <= 0 means as long as the row
// allows. text is the initial and the edited text, key the ending key.
// When the field has no room, returns at once with text and key unchanged.
void WindowInput(Toolkit& tk, int handle, std::string_view allowed, std::string_view endKeys,
                 std::string_view endScanCodes, int maxLength, std::string& text,
                 std::string& key);

}  // namespace window
