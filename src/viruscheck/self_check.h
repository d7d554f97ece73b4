// The /V mode: the executable's first 16 bytes against the stored reference.
#pragma once

#include <string_view>

#include "platform/dos.h"
#include "shell/console.h"
#include "shell/outcome.h"
#include "viruscheck/header_reference.h"

namespace viruscheck {

// Looks for the program's executable in the current directory, shows the
// report screen and compares the file's first 16 bytes, in hexadecimal, with
// reference; when they differ it goes on with the signature scan. credit is
// the maker's credit text. Gives kScreen when the file is unchanged, the
// scan's outcome when it changed, or the failure that stopped the check.
shell::Outcome SelfCheck(shell::Console& console, platform::Dos& dos, std::string_view credit,
                         const HeaderDigits& reference);

}  // namespace viruscheck
