// The state of the text window toolkit: the window table, the stacking
// order, the off-screen screen image, the frame styles and the toolkit-wide
// values. One Toolkit is created by the caller and handed to every
// operation together with the machine it draws on.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "pc/pc.h"

namespace window {

inline constexpr int kHandles = 16;               // record 0 is the ScreenWindow
inline constexpr std::uint8_t kEmptySlot = 255;   // free slot of the StackingOrder
inline constexpr int kTitleMax = 70;
inline constexpr int kFrameStyles = 9;
inline constexpr std::uint8_t kShadowColorOnly = 255;
// A handle that no operation accepts: what a caller keeps for a window that
// could not be opened, so that drawing on it does nothing.
inline constexpr int kNoWindow = -1;

// Error codes of WinInit.
namespace init_error {
inline constexpr int kBadSize = 1;   // rows or cols outside 1..255
inline constexpr int kNoMemory = 2;
inline constexpr int kTooLarge = 3;  // the buffer would not fit in 64 KiB
}  // namespace init_error

// Error codes of WinOpen.
namespace open_error {
inline constexpr int kTableFull = 1;  // fifteen windows already open
inline constexpr int kBadValue = 2;   // a value outside 1..255, or right < left, bottom < top
inline constexpr int kNoMemory = 3;
inline constexpr int kTooLarge = 4;
}  // namespace open_error

// The code of InitWindows and OpenWindow for a size WinMemNeeded refuses.
inline constexpr int kSizeRefused = -1;

using Cell = pc::Cell;
using FrameChars = std::array<std::uint8_t, 8>;  // TL, top, TR, left, right, BL, bottom, BR

// One window: its cell buffer and how it is shown. Positions are from 0.
struct WindowRecord {
  std::uint8_t columns = 0;
  std::uint8_t rows = 0;
  std::uint8_t textAttr = 7;
  std::uint8_t cursorRow = 0;
  std::uint8_t cursorCol = 0;
  std::uint8_t cursorSize = 0;  // scan lines; 0 = no cursor
  std::vector<Cell> buffer;     // rows x columns, row-major
  std::uint8_t viewColumns = 0;
  std::uint8_t viewRows = 0;
  std::uint8_t scrollRow = 0;
  std::uint8_t scrollCol = 0;
  std::uint8_t screenTop = 0;
  std::uint8_t screenLeft = 0;
  std::uint8_t frameStyle = 0;  // 0 = none, 1..9
  std::uint8_t frameAttr = 0;
  std::uint8_t titleLength = 0;
  std::array<std::uint8_t, kTitleMax> title{};
  std::uint8_t titleAttr = 0;
  std::uint8_t shadowChar = 0;  // 0 = none, 255 = colour only
  std::uint8_t shadowAttr = 0;
  std::uint8_t hidden = 0;      // 255 = left out of composition
  std::uint8_t scrolling = 0;   // nonzero: a line break on the last row scrolls
};

struct Toolkit {
  explicit Toolkit(pc::Pc& machine);

  pc::Pc& pc;
  std::array<WindowRecord, kHandles> windowTable{};
  std::array<std::uint8_t, kHandles> inUse{};        // 0 free, 1 in use
  std::array<std::uint8_t, kHandles> stackingOrder;  // bottom first; kEmptySlot after the last
  std::vector<Cell> screenImage;                     // screenRows x screenCols
  std::array<FrameChars, kFrameStyles> frameStyles;  // styles 1..9 at index 0..8
  int screenRows = 0;
  int screenCols = 0;
  std::uint16_t videoSegment = 0xB800;
  std::uint16_t crtStatusPort = 0x3DA;
  int cellHeight = 8;       // scan lines per character cell
  bool snowCheck = false;   // wait for the retrace before each video cell
  bool monoMapping = false; // map every written attribute to monochrome
};

// The colour pair of an attribute byte: fg with 16 added for blink, bg 0..7.
constexpr void DecodeAttribute(std::uint8_t attr, int& fg, int& bg) {
  fg = (attr & 15) + ((attr & 0x80) ? 16 : 0);
  bg = (attr >> 4) & 7;
}

// The attribute as written to a cell: itself, or its monochrome mapping
// while that is switched on.
std::uint8_t DisplayAttribute(const Toolkit& tk, std::uint8_t attr);

// Whether handle names a record in use (0..15).
bool Accepted(const Toolkit& tk, int handle);
// Accepted, and not the ScreenWindow.
bool AcceptedWindow(const Toolkit& tk, int handle);

}  // namespace window
