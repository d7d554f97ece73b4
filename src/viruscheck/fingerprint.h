// The fingerprint of this program's executable that the self-check compares:
// the SHA-256 of the whole file, truncated to 16 bytes, with the 32 bytes of
// the reference slot counted as the place-holder they held when the program
// was linked. It is written as 32 upper-case hexadecimal digits.
#pragma once

#include <array>
#include <cstddef>

#include "host/libraries.h"
#include "shell/byte_file.h"

namespace viruscheck {

inline constexpr std::size_t kFingerprintBytes = 16;

using HeaderDigits = std::array<char, 2 * kFingerprintBytes>;

// The fingerprint the build recorded in this executable's slot. In a
// program whose slot was never written it is the place-holder text, which
// matches no file.
HeaderDigits HeaderReference();

// The fingerprint of the open file, read from its start: 0, or the DOS code
// of a read that failed. The slot is the 32 bytes after the first marker of
// the file; a file without the marker is taken as it is.
int Fingerprint(const host::Sodium& sodium, shell::ByteFile& file, HeaderDigits& digits);

}  // namespace viruscheck
