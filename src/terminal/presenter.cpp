#include "terminal/presenter.h"

#include <algorithm>
#include <cstring>

namespace terminal {

namespace {

// The DECSCUSR number of a shown cursor: a tall cursor (insert mode) shows
// as a block, a thin one as an underline.
int ShapeOf(const pc::Cursor& c) { return c.Lines() >= 3 ? 1 : 3; }

// Whether n cells are alike, compared as bytes: the frames are mostly alike,
// and a cell is its two bytes.
static_assert(sizeof(pc::Cell) == 2);
bool SameCells(const pc::Cell* a, const pc::Cell* b, int n) {
  return std::memcmp(a, b, static_cast<std::size_t>(n) * sizeof(pc::Cell)) == 0;
}

}  // namespace

int Presenter::SgrCost(int current, int attr) const {
  if (attr == kUnknown || attr == current) return 0;
  return AttributeLength(current, static_cast<std::uint8_t>(attr), mode_);
}

void Presenter::SetAttribute(std::string& out, int attr) {
  if (attr == term_.attr) return;
  AppendAttribute(out, term_.attr, static_cast<std::uint8_t>(attr), mode_);
  term_.attr = attr;
}

int Presenter::ReprintCost(const pc::VideoMemory& video, int row, int from, int to, int attr, int limit) {
  int cost = 0;
  int current = term_.attr;
  for (int c = from; c < to && cost <= limit; ++c) {
    const pc::Cell& cell = video.at(row, c);
    cost += SgrCost(current, cell.attr) + static_cast<int>(GlyphUtf8(cell.ch).size());
    current = cell.attr;
  }
  return cost + SgrCost(current, attr);
}

void Presenter::Reprint(std::string& out, const pc::VideoMemory& video, int row, int from, int to) {
  for (int c = from; c < to; ++c) {
    const pc::Cell& cell = video.at(row, c);
    SetAttribute(out, cell.attr);
    out += GlyphUtf8(cell.ch);
  }
  term_.col = to;
}

void Presenter::Reach(std::string& out, const pc::VideoMemory& video, int row, int col, int attr) {
  if (term_.row == row && term_.col == col) return;
  // No move along a row costs less than 3 bytes (CUF).
  if (const int leastMove = 3 + SgrCost(term_.attr, attr);
      term_.row == row && term_.col >= 0 && term_.col < col &&
      ReprintCost(video, row, term_.col, col, attr, leastMove - 1) < leastMove) {
    Reprint(out, video, row, term_.col, col);
    return;
  }
  const std::size_t start = out.size();
  AppendMove(out, term_.row, term_.col, row, col);
  int best = static_cast<int>(out.size() - start) + SgrCost(term_.attr, attr);
  // Reprinting starts in the cursor's column (reached up or down) or in the
  // row's first one. Each cell costs a byte at least.
  int reprintFrom = kUnknown;
  for (const int from : {term_.col, term_.col == 0 ? kUnknown : 0}) {
    if (from < 0 || from >= col || col - from >= best) continue;
    const std::size_t mark = out.size();
    AppendMove(out, term_.row, term_.col, row, from);
    const int move = static_cast<int>(out.size() - mark);
    out.resize(mark);
    const int cost = move + ReprintCost(video, row, from, col, attr, best - move);
    if (cost < best) {
      best = cost;
      reprintFrom = from;
    }
  }
  if (reprintFrom != kUnknown) {
    out.resize(start);
    AppendMove(out, term_.row, term_.col, row, reprintFrom);
    Reprint(out, video, row, reprintFrom, col);
  }
  term_.row = row;
  term_.col = col;
}

void Presenter::ShowCursor(std::string& out, bool visible) {
  if (term_.visible == static_cast<int>(visible)) return;
  out += visible ? "\x1b[?25h" : "\x1b[?25l";
  term_.visible = visible;
}

void Presenter::Frame(std::string& out, const pc::VideoMemory& video, int termRows, int termCols) {
  const bool whole = stage_ != Stage::kChanges;
  if (!whole && video.cursor == shown_->cursor &&
      SameCells(video.cells.data(), shown_->cells.data(), pc::kScreenRows * pc::kScreenCols)) {
    return;
  }
  const int rows = std::min(termRows, pc::kScreenRows);
  const int cols = std::min(termCols, pc::kScreenCols);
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
    const pc::Cell* now = video.cells.data() + r * pc::kScreenCols;
    const pc::Cell* was = whole ? nullptr : shown_->cells.data() + r * pc::kScreenCols;
    if (!whole && SameCells(now, was, cols)) continue;
    for (int c = 0; c < cols; ++c) {
      const pc::Cell& cell = now[c];
      if (!whole && was[c] == cell) continue;
      if (r != cursorRow) ShowCursor(out, false);
      if (term_.col != c || term_.row != r) Reach(out, video, r, c, cell.attr);
      SetAttribute(out, cell.attr);
      out += GlyphUtf8(cell.ch);
      // In the terminal's last column the cursor waits to wrap: where it
      // stands then differs between terminals.
      term_.col = c + 1 < termCols ? c + 1 : kUnknown;
    }
  }
  const pc::Cursor& want = video.cursor;
  Reach(out, video, std::clamp(want.row, 0, rows - 1), std::clamp(want.col, 0, cols - 1), kUnknown);
  if (!want.Hidden() && term_.shape != ShapeOf(want)) {
    term_.shape = ShapeOf(want);
    out += term_.shape == 1 ? "\x1b[1 q" : "\x1b[3 q";
  }
  ShowCursor(out, !want.Hidden());
  shown_ = video;
  stage_ = Stage::kChanges;
}

}  // namespace terminal
