#include "terminal/terminal_render.h"

#include <array>
#include <charconv>
#include <cstring>

#include "pc/cp857.h"
#include "pc/utf8.h"
#include "terminal/terminfo.h"

namespace terminal {

namespace {

constexpr std::array<pc::Utf8Bytes, 256> MakeGlyphTable() {
  std::array<pc::Utf8Bytes, 256> table{};
  for (int b = 0; b < 256; ++b) table[b] = pc::EncodeUtf8(pc::kCp857Glyphs[b]);
  return table;
}

constexpr std::array<pc::Utf8Bytes, 256> kGlyphs = MakeGlyphTable();

// A short escape sequence, built without allocating.
class Sequence {
 public:
  Sequence& operator<<(char c) {
    bytes_[size_++] = c;
    return *this;
  }
  Sequence& operator<<(std::string_view text) {
    for (const char c : text) *this << c;
    return *this;
  }
  Sequence& operator<<(int n) {
    char digits[12];
    return *this << std::string_view(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
  }
  std::size_t size() const { return size_; }
  std::string_view view() const { return {bytes_, size_}; }

 private:
  char bytes_[48];
  std::size_t size_ = 0;
};

// What an attribute shows as, in SGR parameters: the blink, the foreground
// (or bold) and the background (or reverse), each apart, so that a change
// can send only the ones that differ. Each part is its parameters, each
// after a ';'; a flag that is off has none, and offParam turns it off.
struct Part {
  Sequence params;
  int offParam = 0;
};

struct Rendition {
  Part parts[3];
};

Part Flag(bool on, int onParam, int offParam) {
  Part part;
  part.offParam = offParam;
  if (on) part.params << ';' << onParam;
  return part;
}

Part Colour(int param) {
  Part part;
  part.params << ';' << param;
  return part;
}

Part Rgb(int selector, std::uint32_t rgb) {
  Part part;
  part.params << ';' << selector << ";2;" << static_cast<int>(rgb >> 16) << ';'
              << static_cast<int>((rgb >> 8) & 0xFF) << ';' << static_cast<int>(rgb & 0xFF);
  return part;
}

Rendition RenditionOf(std::uint8_t attr, ColorMode mode) {
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x07;
  Rendition r;
  r.parts[0] = Flag((attr & 0x80) != 0, 5, 25);
  switch (mode) {
    case ColorMode::kTrueColor:
      r.parts[1] = Rgb(38, pc::kVgaColours[fg]);
      r.parts[2] = Rgb(48, pc::kVgaColours[bg]);
      break;
    case ColorMode::kPalette: {
      const int ansiFg = AnsiColor(fg);
      r.parts[1] = Colour(ansiFg < 8 ? 30 + ansiFg : 90 + ansiFg - 8);
      r.parts[2] = Colour(40 + AnsiColor(bg));
      break;
    }
    case ColorMode::kMono:
      // Light text on dark shows plain, dark text on light shows reversed.
      r.parts[1] = Flag((fg & 0x08) != 0, 1, 22);
      r.parts[2] = Flag(bg > (fg & 0x07), 7, 27);
      break;
  }
  return r;
}

// The shorter of a reset followed by every part of `to`, and a change of
// only the parts that differ from `from`; nothing when none differs.
Sequence AttributeSequence(int from, std::uint8_t to, ColorMode mode) {
  const Rendition want = RenditionOf(to, mode);
  Sequence reset;
  reset << "\x1b[0";
  for (const Part& part : want.parts) reset << part.params.view();
  reset << 'm';
  if (from < 0) return reset;
  const Rendition now = RenditionOf(static_cast<std::uint8_t>(from), mode);
  Sequence change;
  for (int i = 0; i < 3; ++i) {
    const Part& part = want.parts[i];
    if (part.params.view() == now.parts[i].params.view()) continue;
    if (part.params.size() == 0) {
      change << ';' << part.offParam;
    } else {
      change << part.params.view();
    }
  }
  if (change.size() == 0) return change;
  // The parameters follow "ESC [" without their first ';'.
  Sequence sgr;
  sgr << "\x1b[" << change.view().substr(1) << 'm';
  return sgr.size() < reset.size() ? sgr : reset;
}

// CUU, CUD, CUF or CUB by n; a count of 1 is left out.
void Relative(Sequence& seq, int n, char final) {
  seq << "\x1b[";
  if (n > 1) seq << n;
  seq << final;
}

// An absolute row (VPA) or column (CHA); 1 is left out.
void Absolute(Sequence& seq, int n, char final) {
  seq << "\x1b[";
  if (n > 0) seq << n + 1;
  seq << final;
}

// More line feeds cost no less than CUD.
constexpr int kMostLineFeeds = 3;

// The shortest move from row `from` to `row` that keeps the column.
Sequence Vertical(int from, int row) {
  Sequence relative;
  if (from == row) return relative;
  Relative(relative, row > from ? row - from : from - row, row > from ? 'B' : 'A');
  Sequence absolute;
  Absolute(absolute, row, 'd');
  return absolute.size() < relative.size() ? absolute : relative;
}

// The shortest move along a row from column `from` (negative: not known) to
// `col`: a carriage return, backspaces, a relative or an absolute move.
Sequence Along(int from, int col) {
  Sequence near;
  if (from == col) return near;
  if (col == 0) return near << '\r';
  Sequence absolute;
  Absolute(absolute, col, 'G');
  if (from < 0) return absolute;
  if (col < from && from - col <= 3) {
    for (int n = col; n < from; ++n) near << '\b';
  } else {
    Relative(near, col > from ? col - from : from - col, col > from ? 'C' : 'D');
  }
  return absolute.size() < near.size() ? absolute : near;
}

}  // namespace

ColorMode ColorModeFor(const char* term, const char* colorterm, const char* noColor) {
  if (noColor != nullptr && *noColor != '\0') return ColorMode::kMono;
  if (colorterm != nullptr && (std::strstr(colorterm, "truecolor") != nullptr ||
                               std::strstr(colorterm, "24bit") != nullptr)) {
    return ColorMode::kTrueColor;
  }
  if (IsDumbTerminal(term)) return ColorMode::kMono;
  return ColorMode::kPalette;
}

std::string_view GlyphUtf8(std::uint8_t ch) { return kGlyphs[ch].view(); }

void AppendAttribute(std::string& out, int from, std::uint8_t to, ColorMode mode) {
  out += AttributeSequence(from, to, mode).view();
}

int AttributeLength(int from, std::uint8_t to, ColorMode mode) {
  return static_cast<int>(AttributeSequence(from, to, mode).size());
}

void AppendMove(std::string& out, int fromRow, int fromCol, int row, int col) {
  if (fromRow == row && fromCol == col) return;
  Sequence best;
  best << "\x1b[";
  if (row > 0 || col > 0) best << row + 1;
  if (col > 0) best << ';' << col + 1;
  best << 'H';
  if (fromRow >= 0) {
    const auto consider = [&best](const Sequence& down, const Sequence& across) {
      if (down.size() + across.size() < best.size()) best = Sequence() << down.view() << across.view();
    };
    // Down or up in the same column, then along the row.
    consider(Vertical(fromRow, row), Along(fromCol, col));
    // Line feeds to the start of a row below. The line discipline may send
    // a line feed as CR LF (ONLCR), so one is sent only where the cursor is
    // in the first column after it either way.
    if (row > fromRow && row - fromRow <= kMostLineFeeds) {
      Sequence feeds;
      if (fromCol != 0) feeds << '\r';
      for (int n = fromRow; n < row; ++n) feeds << '\n';
      consider(feeds, Along(0, col));
    }
  }
  out += best.view();
}

std::string PlainText(const pc::VideoMemory& video) {
  std::string out;
  std::size_t keep = 0;  // length up to the last row with text
  for (int r = 0; r < pc::kScreenRows; ++r) {
    int end = pc::kScreenCols;  // after the last cell that shows more than a blank
    while (end > 0 && GlyphUtf8(video.at(r, end - 1).ch) == " ") --end;
    if (end == 0 && out.empty()) continue;  // the blank rows above the first text
    for (int c = 0; c < end; ++c) out += GlyphUtf8(video.at(r, c).ch);
    if (end > 0) keep = out.size() + 1;
    out += '\n';
  }
  out.resize(keep);
  return out;
}

}  // namespace terminal
