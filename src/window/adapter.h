// Which display adapter the machine has, and whether its display is monochrome.
#pragma once

#include "pc/pc.h"

namespace window {

inline constexpr int kAdapterMda = 1;
inline constexpr int kAdapterHercules = 2;
inline constexpr int kAdapterCga = 3;
inline constexpr int kAdapterEga = 4;
inline constexpr int kAdapterMcga = 5;
inline constexpr int kAdapterVga = 6;

// type = one of the kAdapter codes, mono = 1 for a monochrome display, else 0.
void DetectAdapter(pc::Pc& pc, int& type, int& mono);

}  // namespace window
