// The stored reference for the self-check: the first 16 bytes of this
// program's executable as shipped, as 32 upper-case hexadecimal digits.
#pragma once

#include <array>
#include <cstddef>

namespace viruscheck {

inline constexpr std::size_t kHeaderBytes = 16;

// Room for the hexadecimal text of up to kHeaderBytes bytes.
using HeaderDigits = std::array<char, 2 * kHeaderBytes>;

// The reference the build wrote into the linked executable. In a program
// that was not linked as `dorvekap` it is the place-holder text, which
// matches no file.
HeaderDigits HeaderReference();

}  // namespace viruscheck
