// The 438 bytes of 8086 machine code at the front of every generated
// program: they show the four pages, turn them with Up and Down, beep at
// other keys and leave with Esc.
#pragma once

#include <cstddef>
#include <string_view>

namespace comout {

inline constexpr std::size_t kViewerStubSize = 438;

// The stub bytes, emitted unchanged. The code reaches the status line and
// pages 1 and 4 at fixed run-time addresses (file offset + 0x100), so the
// layout after it never moves.
std::string_view ViewerStub();

}  // namespace comout
