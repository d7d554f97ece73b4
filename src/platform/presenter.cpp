#include "platform/presenter.h"

#include <algorithm>

namespace platform {

namespace {

// The DECSCUSR number of a shown cursor: a tall cursor (insert mode) shows
// as a block, a thin one as an underline.
int ShapeOf(const Cursor& c) { return c.Lines() >= 3 ? 1 : 3; }

}  // namespace

void Presenter::MoveTo(std::string& out, int row, int col) {
  AppendMove(out, term_.row, term_.col, row, col);
  term_.row = row;
  term_.col = col;
}

void Presenter::ShowCursor(std::string& out, bool visible) {
  if (term_.visible == static_cast<int>(visible)) return;
  out += visible ? "\x1b[?25h" : "\x1b[?25l";
  term_.visible = visible;
}

void Presenter::Frame(std::string& out, const VideoMemory& video, int termRows, int termCols) {
  const bool whole = stage_ != Stage::kChanges;
  if (!whole && video.cells == shown_.cells && video.cursor == shown_.cursor) return;
  const int rows = std::min(termRows, kScreenRows);
  const int cols = std::min(termCols, kScreenCols);
  if (stage_ == Stage::kFirst) {
    // Scroll what the terminal showed into its scrollback, then draw on a
    // clean screen from the top-left corner.
    out += "\x1b[0m";
    AppendMove(out, kUnknown, kUnknown, termRows - 1, 0);
    out.append(static_cast<std::size_t>(termRows), '\n');
    out += "\x1b[H";
  } else if (stage_ == Stage::kWhole) {
    out += "\x1b[0m\x1b[H\x1b[2J";
  }
  if (whole) term_ = State{.row = 0, .col = 0};
  // A change on the cursor's own row (typing, deleting) is drawn with the
  // cursor shown; before any other the cursor is hidden, so that it does
  // not flicker across the screen.
  const int cursorRow = whole ? kUnknown : term_.row;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const Cell& cell = video.at(r, c);
      if (!whole && shown_.at(r, c) == cell) continue;
      if (r != cursorRow) ShowCursor(out, false);
      MoveTo(out, r, c);
      if (cell.attr != term_.attr) {
        AppendAttribute(out, cell.attr, mode_);
        term_.attr = cell.attr;
      }
      out += GlyphUtf8(cell.ch);
      // In the terminal's last column the cursor waits to wrap: where it
      // stands then differs between terminals.
      term_.col = c + 1 < termCols ? c + 1 : kUnknown;
    }
  }
  const Cursor& want = video.cursor;
  MoveTo(out, std::clamp(want.row, 0, rows - 1), std::clamp(want.col, 0, cols - 1));
  if (!want.Hidden() && term_.shape != ShapeOf(want)) {
    term_.shape = ShapeOf(want);
    out += term_.shape == 1 ? "\x1b[1 q" : "\x1b[3 q";
  }
  ShowCursor(out, !want.Hidden());
  shown_ = video;
  stage_ = Stage::kChanges;
}

}  // namespace platform
