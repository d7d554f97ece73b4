/*
 * Keeps the window table and the stacking order in step and turns them into the screen. A window
 * in use has inUse set and one slot in the order, which runs without gaps from the bottom to the
 * topmost window, so loops stop at the first empty slot. WinInit has to come first: it claims slot
 * 0 for the ScreenWindow and sizes the image. WinRefresh composes the shown windows into that
 * image, copies it to video memory and places the cursor. The setters change only stored state,
 * which the next refresh shows.
 */
#include "window/window_table.h"

#include <algorithm>
#include <new>

namespace window {

namespace {

// At two bytes a cell this allows 32760 cells: 255 x 128 takes 65280 bytes and fits, 255 x 129
// takes 65790 and does not.
constexpr int kMaxBufferBytes = 65535 - 15;  // n + 15 must fit in 16 bits

bool InByteRange(int v) { return v >= 1 && v <= 255; }

std::uint8_t Byte(int v) { return static_cast<std::uint8_t>(v); }

// Scan lines per character cell, from the video BIOS and the BIOS data bytes.
int DetermineCellHeight(const pc::Pc& pc) {
  if (!pc.videoBios.hasEga) {
    if ((pc.bios.crtPort & 0xFF) == 0xB4) return 14;  // monochrome adapter
    if (pc.bios.modelByte == 0x9A || pc.bios.modelByte == 0x2D) return 14;
    return 8;
  }
  // Without CGA cursor emulation the BIOS works in real scan lines.
  if (pc.bios.videoControl & 1) return pc.bios.charHeight;
  return 8;
}

// Takes handle out of the stacking order from slot 1 on, closing the gap.
void RemoveFromOrder(Toolkit& tk, int handle) {
  // The search skips slot 0, which belongs to the ScreenWindow. Removing 3 from 0, 3, 5, 7 leaves
  // 0, 5, 7. The shift leaves the last slot's old value in place, so that slot has to be emptied
  // by hand.
  auto& order = tk.stackingOrder;
  const auto it = std::find(order.begin() + 1, order.end(), Byte(handle));
  if (it == order.end()) return;
  std::copy(it + 1, order.end(), it);
  order.back() = kEmptySlot;
}

// Writes a cell at a linear screen position; positions outside the image are
// not written.
void PutCell(std::vector<Cell>& image, int pos, Cell cell) {
  if (pos >= 0 && pos < static_cast<int>(image.size())) image[pos] = cell;
}

void PutAttr(std::vector<Cell>& image, int pos, std::uint8_t attr) {
  if (pos >= 0 && pos < static_cast<int>(image.size())) image[pos].attr = attr;
}

// Draws contents, frame, shadow and title over whatever the image already holds. The order
// matters: the title replaces part of the top frame row, and a colour-only shadow needs the
// characters of the windows below to be there already.
void ComposeWindow(Toolkit& tk, const WindowRecord& w) {
  std::vector<Cell>& image = tk.screenImage;
  const int cols = tk.screenCols;
  const int top = w.screenTop;
  const int left = w.screenLeft;
  const int h = w.viewRows;
  const int wd = w.viewColumns;
  const int imageCells = static_cast<int>(image.size());
  const int bufferCells = static_cast<int>(w.buffer.size());

  // Contents: linear on both sides; only cells inside the buffer and inside
  // the image are copied.
  for (int i = 0; i < h; ++i) {
    // Both are linear cell indexes. With scrollRow 2, 40 buffer columns and scrollCol 5, the first
    // viewport row starts at 2 * 40 + 5 = 85.
    const int src = (w.scrollRow + i) * w.columns + w.scrollCol;
    const int dst = (top + i) * cols + left;
    const int from = std::max({0, -src, -dst});
    // The upper bound does the clipping: in a 100-cell buffer with src 85 and a viewport 20 wide,
    // only 15 cells are copied. When nothing is left, to is not above from and the row is skipped.
    const int to = std::min({wd, bufferCells - src, imageCells - dst});
    if (from < to) {
      std::copy(w.buffer.begin() + src + from, w.buffer.begin() + src + to,
                image.begin() + dst + from);
    }
  }

  // The frame lies outside the viewport, so it needs a free row above and a free column to the
  // left, and a viewport at least two smaller than the screen each way. Otherwise it is left out
  // and the contents are still drawn.
  const bool framed = w.frameStyle != 0 && cols - wd >= 2 && left != 0 &&
                      tk.screenRows - h >= 2 && top != 0;
  if (framed) {
    // Styles count from 1 and the array from 0; WinSetFrame keeps the style within 0..9, and 0
    // does not get here.
    const FrameChars& fc = tk.frameStyles[w.frameStyle - 1];
    const std::uint8_t attr = DisplayAttribute(tk, w.frameAttr);
    const int topRow = (top - 1) * cols;
    const int bottomRow = (top + h) * cols;
    PutCell(image, topRow + left - 1, {fc[0], attr});
    PutCell(image, bottomRow + left - 1, {fc[5], attr});
    for (int c = left; c < left + wd; ++c) {
      PutCell(image, topRow + c, {fc[1], attr});
      PutCell(image, bottomRow + c, {fc[6], attr});
    }
    PutCell(image, topRow + left + wd, {fc[2], attr});
    PutCell(image, bottomRow + left + wd, {fc[7], attr});
    for (int r = top; r < top + h; ++r) {
      PutCell(image, r * cols + left - 1, {fc[3], attr});
      PutCell(image, r * cols + left + wd, {fc[4], attr});
    }

    // The shadow is drawn only with a frame and needs one more row and column: on 80 columns a
    // viewport 78 wide can have a frame but no shadow.
    if (w.shadowChar != 0 && cols - wd >= 3 && tk.screenRows - h >= 3) {
      const std::uint8_t sattr = DisplayAttribute(tk, w.shadowAttr);
      const auto shade = [&](int pos) {
        // Colour only leaves the character underneath readable and changes just its attribute.
        if (w.shadowChar == kShadowColorOnly) {
          PutAttr(image, pos, sattr);
        } else {
          PutCell(image, pos, {w.shadowChar, sattr});
        }
      };
      // The shadow starts one row below the top frame row and one column in from the left frame. A
      // viewport 10 wide at left 20 has its right frame in column 30, its side shadow in column 31
      // and the shadow row below in columns 20 to 31.
      for (int r = top; r <= top + h; ++r) shade(r * cols + left + wd + 1);
      const int below = (top + h + 1) * cols;
      for (int c = left; c <= left + wd + 1; ++c) shade(below + c);
    }
  }

  if (w.titleLength != 0 && top != 0 && wd >= 3) {
    const std::uint8_t attr = DisplayAttribute(tk, w.titleAttr);
    // The title keeps off the first and last cell above the viewport, so a viewport 12 wide shows
    // at most 10 bytes. It needs no frame, only a row above.
    const int n = std::min<int>(w.titleLength, wd - 2);
    const int start = (top - 1) * cols + left + 1;
    for (int k = 0; k < n; ++k) PutCell(image, start + k, {w.title[k], attr});
  }
}

// Copies the ScreenImage to display page 0, cell by cell after a retrace
// when the retrace wait is on.
void CopyToVideo(Toolkit& tk) {
  auto& cells = tk.pc.video.cells;
  // The smaller size governs, so an image larger than video memory is cut off and a smaller one
  // leaves the remaining cells alone.
  const std::size_t n = std::min(tk.screenImage.size(), cells.size());
  if (!tk.snowCheck) {
    std::copy_n(tk.screenImage.begin(), n, cells.begin());
    return;
  }
  for (std::size_t i = 0; i < n; ++i) {
    // The first loop waits out a retrace already under way and the second waits for the next to
    // begin, so each cell is written at the start of one and not near its end.
    while (tk.pc.InPort(tk.crtStatusPort) & 1) {
    }
    while (!(tk.pc.InPort(tk.crtStatusPort) & 1)) {
    }
    cells[i] = tk.screenImage[i];
  }
}

void HideCursor(pc::Pc& pc) { pc.SetCursorType(0x20, 0x00); }

void PlaceCursor(Toolkit& tk, const WindowRecord& w) {
  if (w.cursorSize == 0) return HideCursor(tk.pc);
  // The cursor is kept in buffer coordinates: row 12 with scrollRow 10 is viewport row 2. A cursor
  // panned out of the viewport is hidden, not moved to its edge.
  const int r = w.cursorRow - w.scrollRow;
  const int c = w.cursorCol - w.scrollCol;
  if (r < 0 || r >= w.viewRows || c < 0 || c >= w.viewColumns) return HideCursor(tk.pc);
  tk.pc.SetCursorPosition(w.screenTop + r, w.screenLeft + c);
  tk.pc.SetCursorType(Byte(tk.cellHeight - w.cursorSize), Byte(tk.cellHeight - 1));
}

}  // namespace

// Sizes are checked and both buffers allocated before the toolkit is touched, so a failed call
// leaves its earlier state whole.
void WinInit(Toolkit& tk, int rows, int cols, int& err) {
  if (!InByteRange(rows) || !InByteRange(cols)) {
    err = init_error::kBadSize;
    return;
  }
  const int cells = rows * cols;
  if (2 * cells > kMaxBufferBytes) {
    err = init_error::kTooLarge;
    return;
  }
  std::vector<Cell> background;
  std::vector<Cell> image;
  try {
    background.assign(cells, Cell{' ', DisplayAttribute(tk, 7)});
    image.assign(cells, Cell{});
  } catch (const std::bad_alloc&) {
    err = init_error::kNoMemory;
    return;
  }

  WindowRecord& s = tk.windowTable[0];
  s = WindowRecord{};
  s.rows = s.viewRows = Byte(rows);
  s.columns = s.viewColumns = Byte(cols);
  s.textAttr = 7;
  // The ScreenWindow starts with scrolling on, whereas WinOpen starts its windows with it off.
  s.scrolling = 1;
  s.buffer = std::move(background);
  tk.screenImage = std::move(image);
  tk.screenRows = rows;
  tk.screenCols = cols;
  tk.stackingOrder[0] = 0;
  tk.inUse[0] = 1;

  tk.cellHeight = DetermineCellHeight(tk.pc);
  // The status port lies 6 above the port the BIOS data gives: 0x3D4 leads to 0x3DA, 0x3B4 to
  // 0x3BA.
  tk.crtStatusPort = static_cast<std::uint16_t>(tk.pc.bios.crtPort + 6);
  tk.videoSegment = (tk.pc.bios.crtPort & 0xFF) == 0xB4 ? 0xB000 : 0xB800;
  err = 0;
}

void WinMemNeeded(int rows, int cols, std::int32_t& bytes, int& fail) {
  if (!InByteRange(rows) || !InByteRange(cols) || 2 * rows * cols > 65504) {
    fail = -1;
    return;
  }
  // For 25 x 80 this is 4000 + 16 = 4016. On refusal bytes is not written, so the caller must look
  // at fail first.
  bytes = 2 * rows * cols + 16;
  fail = 0;
}

void WinOpen(Toolkit& tk, int rows, int cols, int top, int left, int bottom, int right,
             int& handle, int& err) {
  // The first empty slot is the one above the topmost window, so a new window opens on top. The
  // record is chosen separately, as the lowest free one after record 0, so handles say nothing
  // about stacking.
  const auto slot = std::find(tk.stackingOrder.begin(), tk.stackingOrder.end(), kEmptySlot);
  const auto freeRecord = std::find(tk.inUse.begin() + 1, tk.inUse.end(), 0);
  if (slot == tk.stackingOrder.end() || freeRecord == tk.inUse.end()) {
    err = open_error::kTableFull;
    return;
  }
  // The handle is set before the values are checked, so the caller must go by err. After an error
  // the record is still not in use, and Accepted refuses it.
  handle = static_cast<int>(freeRecord - tk.inUse.begin());
  for (const int v : {rows, cols, top, left, bottom, right}) {
    if (!InByteRange(v)) {
      err = open_error::kBadValue;
      return;
    }
  }
  if (right < left || bottom < top) {
    err = open_error::kBadValue;
    return;
  }

  WindowRecord& w = tk.windowTable[handle];
  w.rows = Byte(rows);
  w.columns = Byte(cols);
  // Both corners are included: left 11 to right 50 gives 40 columns, with screenLeft stored as 10.
  w.viewColumns = Byte(right - left + 1);
  w.viewRows = Byte(bottom - top + 1);
  w.screenLeft = Byte(left - 1);
  w.screenTop = Byte(top - 1);
  w.cursorRow = w.cursorCol = w.cursorSize = 0;
  w.scrollRow = w.scrollCol = 0;
  w.textAttr = 7;
  // The record may have served a window closed earlier, so its frame, title and shadow are
  // switched off here.
  w.frameStyle = 0;
  w.titleLength = 0;
  w.shadowChar = 0;
  w.hidden = 0;
  w.scrolling = 0;

  if (2 * rows * cols > kMaxBufferBytes) {
    err = open_error::kTooLarge;
    return;
  }
  try {
    w.buffer.assign(static_cast<std::size_t>(rows) * cols, Cell{' ', DisplayAttribute(tk, 7)});
  } catch (const std::bad_alloc&) {
    w.buffer = {};
    err = open_error::kNoMemory;
    return;
  }
  *slot = Byte(handle);
  // The record counts as in use only once its buffer exists and it has its slot, so no failure
  // above leaves a half-opened window in the order.
  tk.inUse[handle] = 1;
  err = 0;
}

void WinClose(Toolkit& tk, int handle) {
  // Handle 0 is refused because the ScreenWindow must stay at the bottom of the order; WinShutdown
  // is what releases it.
  if (!AcceptedWindow(tk, handle)) return;
  tk.windowTable[handle].buffer = {};
  tk.inUse[handle] = 0;
  RemoveFromOrder(tk, handle);
}

void WinShutdown(Toolkit& tk) {
  // The order lists the records in use, so walking it reaches them all. Each slot is emptied last
  // because it is still needed as the index. After a second call there is nothing left to walk.
  for (auto& slot : tk.stackingOrder) {
    if (slot == kEmptySlot) break;
    tk.inUse[slot] = 0;
    tk.windowTable[slot].buffer = {};
    slot = kEmptySlot;
  }
  tk.screenImage = {};
  tk.pc.SetCursorType(Byte(tk.cellHeight - 2), Byte(tk.cellHeight - 1));
}

void WinToFront(Toolkit& tk, int handle) {
  if (!AcceptedWindow(tk, handle)) return;
  // Removing closes the gap, so the first empty slot is again the one above the topmost window:
  // bringing 3 forward turns 0, 3, 5, 7 into 0, 5, 7, 3.
  RemoveFromOrder(tk, handle);
  const auto slot = std::find(tk.stackingOrder.begin() + 1, tk.stackingOrder.end(), kEmptySlot);
  if (slot != tk.stackingOrder.end()) *slot = Byte(handle);
}

void WinGetTop(const Toolkit& tk, int& handle) {
  handle = 0;
  // Hidden windows count here, so the result can differ from the window that WinRefresh gives the
  // cursor to.
  for (const std::uint8_t slot : tk.stackingOrder) {
    if (slot == kEmptySlot) break;
    handle = slot;
  }
}

void WinSetFrame(Toolkit& tk, int handle, int style, int fg, int bg) {
  if (!AcceptedWindow(tk, handle) || style < 0 || style > kFrameStyles) return;
  WindowRecord& w = tk.windowTable[handle];
  w.frameStyle = Byte(style);
  w.frameAttr = pc::TextAttribute(fg, bg);
}

void WinSetTitle(Toolkit& tk, int handle, std::string_view text, int fg, int bg) {
  if (!AcceptedWindow(tk, handle)) return;
  WindowRecord& w = tk.windowTable[handle];
  // The cut keeps the copy within the title array, and titleLength is what ComposeWindow reads by,
  // since no terminator is stored.
  const std::size_t n = std::min<std::size_t>(text.size(), kTitleMax);
  std::copy_n(text.begin(), n, w.title.begin());
  w.titleLength = Byte(static_cast<int>(n));
  w.titleAttr = pc::TextAttribute(fg, bg);
}

void WinSetShadow(Toolkit& tk, int handle, std::string_view text, int fg, int bg) {
  if (!AcceptedWindow(tk, handle)) return;
  WindowRecord& w = tk.windowTable[handle];
  w.shadowChar = text.empty() ? 0 : static_cast<std::uint8_t>(text[0]);
  w.shadowAttr = pc::TextAttribute(fg, bg);
}

void WinMove(Toolkit& tk, int handle, int top, int left) {
  if (!AcceptedWindow(tk, handle) || !InByteRange(top) || !InByteRange(left)) return;
  WindowRecord& w = tk.windowTable[handle];
  // On 80 columns a viewport 40 wide can go to left 40 at most, which leaves one column free on
  // its right; a viewport as wide as the screen cannot be moved.
  if (tk.screenCols - w.viewColumns < left || tk.screenRows - w.viewRows < top) return;
  w.screenTop = Byte(top - 1);
  w.screenLeft = Byte(left - 1);
}

void WinRefresh(Toolkit& tk) {
  const WindowRecord* cursorOwner = nullptr;
  // Bottom first, so that higher windows cover lower ones. The image is not cleared beforehand:
  // the ScreenWindow normally repaints it, and while that is hidden the previous picture stays
  // underneath.
  for (const std::uint8_t slot : tk.stackingOrder) {
    if (slot == kEmptySlot) break;
    const WindowRecord& w = tk.windowTable[slot];
    if (w.hidden != 0) continue;
    ComposeWindow(tk, w);
    cursorOwner = &w;
  }
  CopyToVideo(tk);
  // The cursor belongs to the topmost shown window. When all are hidden, it is left as it was.
  if (cursorOwner != nullptr) PlaceCursor(tk, *cursorOwner);
}

void WinSetFrameChars(Toolkit& tk, int style, std::string_view text) {
  // Styles 1 to 4 are fixed. The exact length is required because eight bytes are read, and the
  // new characters show on each window using the style at the next refresh.
  if (style < 5 || style > kFrameStyles || text.size() != 8) return;
  std::copy_n(text.begin(), 8, tk.frameStyles[style - 1].begin());
}

void WinGetFrameChars(const Toolkit& tk, int style, std::string& text) {
  if (style < 5 || style > kFrameStyles || text.size() != 8) return;
  std::copy_n(tk.frameStyles[style - 1].begin(), 8, text.begin());
}

void WinSetHidden(Toolkit& tk, int handle, int flag) {
  if (!Accepted(tk, handle)) return;
  // A hidden window keeps its buffer and its place in the stacking order, so showing it again does
  // not bring it to the front.
  tk.windowTable[handle].hidden = flag != 0 ? 255 : 0;
}

void WinGetHidden(const Toolkit& tk, int handle, int& flag) {
  if (!Accepted(tk, handle)) return;
  flag = tk.windowTable[handle].hidden != 0 ? -1 : 0;
}

void WinSetViewSize(Toolkit& tk, int handle, int rows, int cols) {
  if (!Accepted(tk, handle) || !InByteRange(rows) || !InByteRange(cols)) return;
  WindowRecord& w = tk.windowTable[handle];
  // The scroll offsets are not adjusted to the new size; ComposeWindow copies only cells that lie
  // inside the buffer.
  if (rows > w.rows || cols > w.columns) return;
  w.viewRows = Byte(rows);
  w.viewColumns = Byte(cols);
}

void WinGetPosition(const Toolkit& tk, int handle, int& top, int& left) {
  if (!Accepted(tk, handle)) return;
  top = tk.windowTable[handle].screenTop + 1;
  left = tk.windowTable[handle].screenLeft + 1;
}

void WinGetFrame(const Toolkit& tk, int handle, int& style, int& fg, int& bg) {
  if (!Accepted(tk, handle)) return;
  style = tk.windowTable[handle].frameStyle;
  DecodeAttribute(tk.windowTable[handle].frameAttr, fg, bg);
}

void WinGetTitle(const Toolkit& tk, int handle, std::string& text, int& length, int& fg,
                 int& bg) {
  if (!Accepted(tk, handle)) return;
  const WindowRecord& w = tk.windowTable[handle];
  length = w.titleLength;
  // The string is filled in place and never grown: a 20-byte title read into 8 bytes gives its
  // first 8, while length still reports 20, so a caller can size the string and ask again.
  const std::size_t n = std::min<std::size_t>(w.titleLength, text.size());
  std::copy_n(w.title.begin(), n, text.begin());
  DecodeAttribute(w.titleAttr, fg, bg);
}

void WinGetShadow(const Toolkit& tk, int handle, std::string& text, int& fg, int& bg) {
  if (!Accepted(tk, handle)) return;
  const WindowRecord& w = tk.windowTable[handle];
  if (!text.empty()) text[0] = static_cast<char>(w.shadowChar);
  DecodeAttribute(w.shadowAttr, fg, bg);
}

void WinCopy(Toolkit& tk, int source, int target) {
  if (!Accepted(tk, source) || !Accepted(tk, target)) return;
  const WindowRecord& s = tk.windowTable[source];
  WindowRecord& t = tk.windowTable[target];
  // Rows and columns must each match, since an equal cell count in another shape would break the
  // rows differently. Only cells are copied; cursor, colours and viewport of the target stay.
  if (s.rows != t.rows || s.columns != t.columns) return;
  t.buffer = s.buffer;  // same size: copies into the existing storage
}

}  // namespace window
