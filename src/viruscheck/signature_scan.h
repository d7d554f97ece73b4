// The second stage of /V: the executable searched for known virus
// signatures.
#pragma once

#include "shell/console.h"

namespace viruscheck {

// Searches the whole executable for each signature of SignatureTable in
// turn, in chunks of up to 10000 bytes that overlap by 14, and reports the
// first one found with its relative sector, or that none was found. Returns
// when the program is to end.
void SignatureScan(shell::Console& console);

}  // namespace viruscheck
