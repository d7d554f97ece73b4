// The /V mode: the executable's fingerprint against the stored reference.
#pragma once

#include <string_view>

#include "host/files.h"
#include "shell/console.h"
#include "shell/outcome.h"
#include "viruscheck/fingerprint.h"

namespace viruscheck {

// Opens the running program's executable, shows the report screen and
// compares the file's fingerprint with reference; when they differ it goes
// on with the signature scan of the same file. credit is the maker's credit
// text. Gives kScreen when the file is unchanged, the scan's outcome when it
// changed, or the failure that stopped the check (a notice when the file
// cannot be opened).
shell::Outcome SelfCheck(shell::Console& console, host::Files& dos, std::string_view credit,
                         const HeaderDigits& reference);

}  // namespace viruscheck
