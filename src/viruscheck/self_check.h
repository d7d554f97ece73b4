// The /V mode: the executable's first 16 bytes against the stored reference.
#pragma once

#include <string_view>

#include "shell/console.h"
#include "viruscheck/header_reference.h"

namespace viruscheck {

// Looks for the program's executable in the current directory, shows the
// report screen and compares the file's first 16 bytes, in hexadecimal, with
// reference; when they differ it goes on with the signature scan. credit is
// the maker's credit text. Returns when the program is to end.
void SelfCheck(shell::Console& console, std::string_view credit, const HeaderDigits& reference);

}  // namespace viruscheck
