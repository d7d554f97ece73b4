/*
 * Writes characters straight into the machine's video cells and keeps its own row and column,
 * counted from 1. The public calls that move the position end in SyncCursor, which hands it to the
 * hardware cursor counted from 0. Print fills cells, NextRow steps down or scrolls, and
 * justWrapped_ tells LineEnd whether a full row has already moved on.
 */
#include "shell/console.h"

#include <algorithm>

namespace shell {

using pc::kScreenCols;
using pc::kScreenRows;

Console::Console(pc::Pc& pc)
    : pc_(pc), row_(pc.video.cursor.row + 1), col_(pc.video.cursor.col + 1) {}

void Console::SyncCursor() { pc_.SetCursorPosition(row_ - 1, col_ - 1); }

void Console::Clear() {
  pc_.video.cells.fill(pc::Cell{' ', attr_});
  row_ = col_ = 1;
  justWrapped_ = false;
  SyncCursor();
}

// Cells already on the screen keep their colours. Only the low three bits of bg count, so 9 gives
// the same as 1.
void Console::SetColors(int fg, int bg) { attr_ = pc::TextAttribute(fg, bg & 7); }

void Console::Locate(int row, int col) {
  row_ = std::clamp(row, 1, pc::kScreenRows);
  col_ = std::clamp(col, 1, pc::kScreenCols);
  justWrapped_ = false;
  SyncCursor();
}

void Console::NextRow() {
  col_ = 1;
  // Row 23 steps to 24; from 24, and also from 25, the rows scroll and output goes on in row 24.
  if (row_ < pc::kScreenRows - 1) {
    ++row_;
    return;
  }
  // Rows 1 to 24 scroll; row 25 keeps its content.
  auto& cells = pc_.video.cells;
  const auto rowStart = [&](int r) { return cells.begin() + (r - 1) * pc::kScreenCols; };
  // The copy runs forward, which suits this overlap because the target starts before the source.
  std::copy(rowStart(2), rowStart(pc::kScreenRows), rowStart(1));
  std::fill(rowStart(pc::kScreenRows - 1), rowStart(pc::kScreenRows), pc::Cell{' ', attr_});
  row_ = pc::kScreenRows - 1;
}

void Console::Put(std::uint8_t ch) {
  pc_.video.Set(row_ - 1, col_ - 1, pc::Cell{ch, attr_});
  if (++col_ > pc::kScreenCols) {
    NextRow();
    // Set after the move, so that a LineEnd coming next does not step down a second time.
    justWrapped_ = true;
  } else {
    justWrapped_ = false;
  }
}

void Console::LineEnd() {
  if (!justWrapped_) NextRow();
  // Only one line end is absorbed; a second one moves down.
  justWrapped_ = false;
}

// An empty text leaves justWrapped_ alone, so PrintLine() after a text that just filled its row
// adds no row.
void Console::Print(std::string_view text) {
  // A run of characters within one row at a time; the last cell of a row
  // takes its character through Put, which moves on to the next row.
  while (!text.empty()) {
    // The run stops short of the last column, so col_ stays within the row; in the last column it
    // is 0 and Put does the work.
    const std::size_t run = std::min<std::size_t>(text.size(), static_cast<std::size_t>(pc::kScreenCols - col_));
    pc::Cell* cell = &pc_.video.cells[static_cast<std::size_t>((row_ - 1) * pc::kScreenCols + col_ - 1)];
    for (std::size_t i = 0; i < run; ++i) cell[i] = pc::Cell{static_cast<std::uint8_t>(text[i]), attr_};
    col_ += static_cast<int>(run);
    if (run > 0) justWrapped_ = false;
    text.remove_prefix(run);
    if (!text.empty()) {
      Put(static_cast<std::uint8_t>(text.front()));
      text.remove_prefix(1);
    }
  }
  SyncCursor();
}

void Console::PrintLine(std::string_view text) {
  Print(text);
  LineEnd();
  SyncCursor();
}

std::string Console::NumberText(long value) {
  std::string text = value < 0 ? "-" : " ";
  // Negated as unsigned, since the most negative long has no positive counterpart. 5 gives " 5 "
  // and -5 gives "-5 ".
  const unsigned long magnitude = value < 0 ? 0UL - static_cast<unsigned long>(value)
                                            : static_cast<unsigned long>(value);
  text += std::to_string(magnitude);
  text += ' ';
  return text;
}

void Console::PrintNumber(long value) { Print(NumberText(value)); }

void Console::PrintNumberLine(long value) {
  PrintNumber(value);
  PrintLine();
}

void Console::Beep() { pc_.Beep(); }

void Console::Tone(int hz, int ticks) { pc_.Tone(hz, ticks); }

std::string Console::PollKey() { return pc_.PollKey(); }

}  // namespace shell
