// The second stage of /V: the executable searched for known virus
// signatures.
#pragma once

#include "host/files.h"
#include "shell/console.h"
#include "shell/outcome.h"

namespace viruscheck {

// Searches the running program's whole executable for each signature of
// SignatureTable in turn, in chunks of up to 10000 bytes that overlap by 14,
// and reports the first one found with its relative sector (kInfected), or
// that none was found (kChanged); a file that cannot be opened or read gives
// its failure.
shell::Outcome SignatureScan(shell::Console& console, host::Files& dos);

}  // namespace viruscheck
