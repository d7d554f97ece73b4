/*
 * Turns video memory into bytes for a terminal or into plain text. AppendFrame compares the wanted
 * screen with the one already shown and emits escape sequences for the difference, using the small
 * helpers for moves, colours and cursor shape; PlainText shares the glyph table but sends no
 * escapes. Nothing is remembered between calls, so the caller must pass the screen the terminal
 * really shows.
 */
#include "platform/terminal_render.h"

#include <array>
#include <cstring>

#include "platform/cp857.h"
#include "platform/utf8.h"

namespace platform {

namespace {

constexpr std::array<Utf8Bytes, 256> MakeGlyphTable() {
  std::array<Utf8Bytes, 256> table{};
  for (int b = 0; b < 256; ++b) table[b] = EncodeUtf8(kCp857Glyphs[b]);
  return table;
}

constexpr std::array<Utf8Bytes, 256> kGlyphs = MakeGlyphTable();

constexpr std::array<std::uint32_t, 16> kVgaRgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// n must not be negative. Digits are found lowest first and copied out backwards; the do loop runs
// once even for 0, which gives "0".
void AppendNumber(std::string& out, int n) {
  char digits[12];
  int len = 0;
  do {
    digits[len++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (len > 0) out += digits[--len];
}

void AppendRgb(std::string& out, int selector, std::uint32_t rgb) {
  out += ';';
  AppendNumber(out, selector);
  out += ";2;";
  AppendNumber(out, static_cast<int>(rgb >> 16));
  out += ';';
  AppendNumber(out, static_cast<int>((rgb >> 8) & 0xFF));
  out += ';';
  AppendNumber(out, static_cast<int>(rgb & 0xFF));
}

// Takes coordinates from 0, while the terminal counts from 1: row 0, column 0 becomes ESC[1;1H.
void AppendMove(std::string& out, int row, int col) {
  out += "\x1b[";
  AppendNumber(out, row + 1);
  out += ';';
  AppendNumber(out, col + 1);
  out += 'H';
}

void AppendCursorShape(std::string& out, const Cursor& c) {
  if (c.Hidden()) {
    out += "\x1b[?25l";
    return;
  }
  // A tall cursor (insert mode) shows as a block, a thin one as an underline.
  out += c.Lines() >= 3 ? "\x1b[1 q" : "\x1b[3 q";
  out += "\x1b[?25h";
}

}  // namespace

ColorMode ColorModeFor(const char* term, const char* colorterm, const char* noColor) {
  if (noColor != nullptr && *noColor != '\0') return ColorMode::kMono;
  if (colorterm != nullptr && (std::strstr(colorterm, "truecolor") != nullptr ||
                               std::strstr(colorterm, "24bit") != nullptr)) {
    return ColorMode::kTrueColor;
  }
  if (term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0) return ColorMode::kMono;
  return ColorMode::kPalette;
}

std::string_view GlyphUtf8(std::uint8_t ch) { return kGlyphs[ch].view(); }

void AppendAttribute(std::string& out, std::uint8_t attr, ColorMode mode) {
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x07;
  out += "\x1b[0";
  if (attr & 0x80) out += ";5";
  switch (mode) {
    case ColorMode::kTrueColor:
      AppendRgb(out, 38, kVgaRgb[fg]);
      AppendRgb(out, 48, kVgaRgb[bg]);
      break;
    case ColorMode::kPalette: {
      const int ansiFg = AnsiColor(fg);
      out += ';';
      // BIOS colour 12 becomes ANSI 9, sent as 91; the bright colours 8 to 15 use 90 to 97.
      AppendNumber(out, ansiFg < 8 ? 30 + ansiFg : 90 + ansiFg - 8);
      out += ';';
      AppendNumber(out, 40 + AnsiColor(bg));
      break;
    }
    case ColorMode::kMono:
      // Light text on dark shows plain, dark text on light shows reversed.
      if (fg & 0x08) out += ";1";
      // 0x70 has background 7 above foreground 0, so it is reversed; 0x07 is not.
      if (bg > (fg & 0x07)) out += ";7";
      break;
  }
  out += 'm';
}

void AppendFrame(std::string& out, const VideoMemory* shown, const VideoMemory& wanted,
                 ColorMode mode, int termRows, int termCols) {
  const int rows = std::min(termRows, kScreenRows);
  const int cols = std::min(termCols, kScreenCols);
  int atRow = -1, atCol = -1;  // where the terminal's cursor is after our output
  // No attribute byte equals -1, so the first cell drawn always sends its colours.
  int attr = -1;
  bool wrote = false;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const Cell& cell = wanted.at(r, c);
      if (shown != nullptr && shown->at(r, c) == cell) continue;
      if (!wrote) out += "\x1b[?25l";  // no cursor flicker while cells change
      wrote = true;
      if (r != atRow || c != atCol) AppendMove(out, r, c);
      if (cell.attr != attr) {
        AppendAttribute(out, cell.attr, mode);
        attr = cell.attr;
      }
      out += GlyphUtf8(cell.ch);
      atRow = r;
      // After the last column this equals cols, which no c matches, so the next row starts with a
      // move and does not rely on the terminal wrapping.
      atCol = c + 1;
    }
  }
  const Cursor& want = wanted.cursor;
  const bool moved = shown == nullptr || wrote || shown->cursor.row != want.row ||
                     shown->cursor.col != want.col;
  if (moved) AppendMove(out, std::min(want.row, rows - 1), std::min(want.col, cols - 1));
  // Drawing any cell hid the cursor, so wrote forces this sequence, which shows it again unless it
  // is to stay hidden.
  const bool reshaped = shown == nullptr || wrote || shown->cursor.Hidden() != want.Hidden() ||
                        (shown->cursor.Lines() >= 3) != (want.Lines() >= 3);
  if (reshaped) AppendCursorShape(out, want);
}

std::string PlainText(const VideoMemory& video) {
  std::string out;
  std::size_t keep = 0;  // length up to the last row with text
  for (int r = 0; r < kScreenRows; ++r) {
    std::string line;
    for (int c = 0; c < kScreenCols; ++c) line += GlyphUtf8(video.at(r, c).ch);
    // For an all-blank row the search gives npos, and npos + 1 wraps to 0, so the whole line goes.
    line.erase(line.find_last_not_of(' ') + 1);
    out += line;
    // The 1 counts the newline added below; a blank screen leaves keep at 0 and the result empty.
    if (!line.empty()) keep = out.size() + 1;
    out += '\n';
  }
  out.resize(keep);
  return out;
}

}  // namespace platform
