#include "pc/pc.h"

#include <algorithm>

namespace pc {

std::string Pc::PollKey() { return Typed(ReadKey(-1)); }

std::string Pc::KeyWithin(int milliseconds) { return Typed(ReadKey(milliseconds)); }

std::string Pc::Typed(std::string key) {
  if (IsExtendedKey(key, scan::kIns)) {
    bios.keyboardFlags ^= kInsertBit;
  }
  if (key == kUnplaceableKey) {
    Tone(kRefusalHz, kRefusalTicks);
    return "";
  }
  return key;
}

void Pc::SetVideoMode(int mode) {
  bios.videoMode = static_cast<std::uint8_t>(mode);
  video.cells.fill(Cell{});
  video.cursor = Cursor{};
}

void Pc::SetCursorType(std::uint8_t start, std::uint8_t end) {
  video.cursor.startLine = start;
  video.cursor.endLine = end;
}

void Pc::SetCursorPosition(int row, int col) {
  video.cursor.row = row;
  video.cursor.col = col;
}

void Pc::Teletype(std::uint8_t ch) {
  Cursor& c = video.cursor;
  const auto lineFeed = [&] {
    if (c.row < kScreenRows - 1) {
      ++c.row;
      return;
    }
    // Scroll the whole screen up; the new row takes the attribute found at
    // the cursor, as the BIOS does.
    const std::uint8_t attr = video.at(c.row, std::clamp(c.col, 0, kScreenCols - 1)).attr;
    std::copy(video.cells.begin() + kScreenCols, video.cells.end(), video.cells.begin());
    std::fill(video.cells.end() - kScreenCols, video.cells.end(), Cell{' ', attr});
  };
  switch (ch) {
    case 7: Beep(); return;
    case 8: if (c.col > 0) --c.col; return;
    case 10: lineFeed(); return;
    case 13: c.col = 0; return;
    default:
      video.Set(c.row, c.col, Cell{ch, video.at(c.row, c.col).attr});
      if (++c.col == kScreenCols) {
        c.col = 0;
        lineFeed();
      }
  }
}

}  // namespace pc
