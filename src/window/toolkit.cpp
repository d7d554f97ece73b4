#include "window/toolkit.h"

namespace window {

namespace {

constexpr std::array<FrameChars, kFrameStyles> kInitialFrameStyles = {{
    {0xDA, 0xC4, 0xBF, 0xB3, 0xB3, 0xC0, 0xC4, 0xD9},  // single
    {0xC9, 0xCD, 0xBB, 0xBA, 0xBA, 0xC8, 0xCD, 0xBC},  // double
    {0xD6, 0xC4, 0xB7, 0xBA, 0xBA, 0xD3, 0xC4, 0xBD},  // double sides
    {0xD5, 0xCD, 0xB8, 0xB3, 0xB3, 0xD4, 0xCD, 0xBE},  // double top and bottom
    {}, {}, {}, {}, {},                                // set by WinSetFrameChars
}};

// Brightness of the eight base colours, for the monochrome mapping.
constexpr std::array<int, 8> kBrightness = {0, 1, 3, 6, 2, 4, 5, 7};

}  // namespace

Toolkit::Toolkit(pc::Pc& machine) : pc(machine), frameStyles(kInitialFrameStyles) {
  stackingOrder.fill(kEmptySlot);
}

std::uint8_t DisplayAttribute(const Toolkit& tk, std::uint8_t attr) {
  if (!tk.monoMapping) return attr;
  const int keep = attr & 0x88;  // blink and intensity
  const int back = kBrightness[(attr >> 4) & 7];
  const int fore = kBrightness[attr & 7] + ((attr & 8) ? 8 : 0);
  if (back < fore) return static_cast<std::uint8_t>(0x07 | keep);
  if (back > fore) return static_cast<std::uint8_t>(0x70 | keep);
  return 0x00;
}

bool Accepted(const Toolkit& tk, int handle) {
  return handle >= 0 && handle < kHandles && tk.inUse[handle] != 0;
}

bool AcceptedWindow(const Toolkit& tk, int handle) { return handle != 0 && Accepted(tk, handle); }

}  // namespace window
