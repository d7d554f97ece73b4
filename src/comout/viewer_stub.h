// The 438 bytes of 8086 machine code at the front of every generated
// program: they show the four pages, turn them with Up and Down, beep at
// other keys and leave with Esc.
#pragma once

#include <cstddef>
#include <string_view>

namespace comout {

inline constexpr std::size_t kViewerStubSize = 438;

// Run-time addresses the code uses (file offset + 0x100).
inline constexpr unsigned kStatusLineAddress = 0x2B6;
inline constexpr unsigned kFirstPageAddress = 0x306;
inline constexpr unsigned kLastPageAddress = 0x1A76;

// The stub bytes, emitted unchanged.
std::string_view ViewerStub();

}  // namespace comout
