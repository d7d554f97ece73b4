#include "terminal/presenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pc/utf8.h"
#include "terminal/terminal_render.h"

namespace terminal {
namespace {

// A screen as the editor shows it: white on cyan, "hello" on row 4 from
// column 6, the thin cursor right after it.
pc::VideoMemory EditorScreen() {
  pc::VideoMemory video;
  video.cells.fill(pc::Cell{' ', 0x3F});
  for (int i = 0; i < 5; ++i) video.Set(3, 5 + i, pc::Cell{static_cast<std::uint8_t>("hello"[i]), 0x3F});
  video.cursor.row = 3;
  video.cursor.col = 10;
  return video;
}

// A presenter that has drawn `video`, and the bytes of its next frame.
struct Drawn {
  explicit Drawn(const pc::VideoMemory& shown) : presenter(ColorMode::kPalette), video(shown) {
    std::string first;
    presenter.Frame(first, shown, 25, 80);
  }
  std::string Next(int termRows = 25, int termCols = 80) {
    std::string out;
    presenter.Frame(out, video, termRows, termCols);
    return out;
  }
  Presenter presenter;
  pc::VideoMemory video;
};

TEST(Presenter, AChangeSendsOnlyItsBytes) {
  const struct {
    const char* what;
    std::function<void(pc::VideoMemory&)> change;
    const char* bytes;
  } cases[] = {
      {"nothing", [](pc::VideoMemory&) {}, ""},
      {"a typed character", [](pc::VideoMemory& v) { v.Set(3, 10, pc::Cell{'!', 0x3F}); v.cursor.col = 11; }, "!"},
      {"a typed character in another colour",
       [](pc::VideoMemory& v) { v.Set(3, 10, pc::Cell{'!', 0x1F}); v.cursor.col = 11; }, "\x1b[44m!"},
      {"a backspace", [](pc::VideoMemory& v) { v.Set(3, 9, pc::Cell{' ', 0x3F}); v.cursor.col = 9; }, "\b \b"},
      {"a change on the cursor's row, the cursor staying",
       [](pc::VideoMemory& v) { v.Set(3, 5, pc::Cell{'H', 0x3F}); }, "\x1b[5DH\x1b[4C"},
      {"a change on another row hides the cursor while it is drawn",
       [](pc::VideoMemory& v) { v.Set(20, 0, pc::Cell{'y', 0x3F}); }, "\x1b[?25l\x1b[21Hy\x1b[4;11H\x1b[?25h"},
      {"a cell in the last column: the way back goes by the column alone",
       [](pc::VideoMemory& v) { v.Set(3, 79, pc::Cell{'z', 0x3F}); }, "\x1b[69Cz\x1b[11G"},
      {"two cells a cell apart: the one between is printed again",
       [](pc::VideoMemory& v) { v.Set(3, 11, pc::Cell{'a', 0x3F}); v.Set(3, 13, pc::Cell{'b', 0x3F}); },
       " a b\x1b[4D"},
      {"a cell between in another colour costs its colour: the move is cheaper",
       [](pc::VideoMemory& v) { v.Set(3, 11, pc::Cell{'a', 0x1F}); v.Set(3, 13, pc::Cell{'b', 0x1F}); },
       " \x1b[44ma\x1b[Cb\x1b[4D"},
      {"the next row from its start: CR LF and the cells before",
       [](pc::VideoMemory& v) { v.Set(4, 2, pc::Cell{'c', 0x3F}); }, "\x1b[?25l\r\n  c\x1b[4;11H\x1b[?25h"},
      {"the next row below the cursor: down and the cells between",
       [](pc::VideoMemory& v) { v.Set(4, 12, pc::Cell{'d', 0x3F}); }, "\x1b[?25l\x1b[B  d\x1b[A\b\b\b\x1b[?25h"},
      {"the cursor to the start of its row", [](pc::VideoMemory& v) { v.cursor.col = 0; }, "\r"},
      {"the cursor one row down", [](pc::VideoMemory& v) { v.cursor.row = 4; }, "\x1b[B"},
      {"the cursor far away", [](pc::VideoMemory& v) { v.cursor.row = 23; v.cursor.col = 0; }, "\x1b[24H"},
      {"the insert mode's tall cursor", [](pc::VideoMemory& v) { v.cursor.startLine = 5; }, "\x1b[1 q"},
      {"the cursor hidden", [](pc::VideoMemory& v) { v.cursor.startLine = 0x20; }, "\x1b[?25l"},
  };
  for (const auto& c : cases) {
    Drawn d(EditorScreen());
    c.change(d.video);
    EXPECT_EQ(d.Next(), c.bytes) << c.what;
    EXPECT_EQ(d.Next(), "") << c.what << ": sent twice";
  }
}

// The cells between the cursor and a change are printed again only where
// that costs less than moving over them, their colours counted.
TEST(Presenter, ReprintingCountsTheColoursOfTheCellsBetween) {
  const struct {
    const char* what;
    std::function<void(pc::VideoMemory&)> shown;
    int col;            // of the change, on the cursor's row right of it
    std::uint8_t attr;  // of the change
    const char* bytes;
  } cases[] = {
      {"in the current colour", [](pc::VideoMemory&) {}, 12, 0x3F, "  b\b\b\b"},
      {"in another colour: the move is cheaper",
       [](pc::VideoMemory& v) { v.Set(3, 10, pc::Cell{' ', 0x1F}); }, 12, 0x3F, "\x1b[2Cb\b\b\b"},
      {"in the colour of the change",
       [](pc::VideoMemory& v) { v.Set(3, 10, pc::Cell{' ', 0x1F}); v.Set(3, 11, pc::Cell{' ', 0x1F}); }, 12, 0x1F,
       "\x1b[44m  b\b\b\b"},
      {"many in the colour of the change: the move is cheaper",
       [](pc::VideoMemory& v) {
         for (int col = 10; col < 20; ++col) v.Set(3, col, pc::Cell{' ', 0x1F});
       },
       20, 0x1F, "\x1b[10C\x1b[44mb\x1b[11D"},
  };
  for (const auto& c : cases) {
    pc::VideoMemory shown = EditorScreen();
    c.shown(shown);
    Drawn d(shown);
    d.video.Set(3, c.col, pc::Cell{'b', c.attr});
    EXPECT_EQ(d.Next(), c.bytes) << c.what;
  }
}

TEST(Presenter, TypingALineCostsAByteACharacter) {
  Drawn d(EditorScreen());
  std::string sent;
  for (const char ch : std::string(", world")) {
    d.video.Set(3, d.video.cursor.col, pc::Cell{static_cast<std::uint8_t>(ch), 0x3F});
    ++d.video.cursor.col;
    sent += d.Next();
  }
  // The blank typed over a blank changes no cell: the cursor moves on over
  // it, printed again.
  EXPECT_EQ(sent, ", world");
}

TEST(Presenter, TheCursorComesBackWhereTheProgramShowsItAgain) {
  Drawn d(EditorScreen());
  d.video.cursor.startLine = 0x20;
  EXPECT_EQ(d.Next(), "\x1b[?25l");
  d.video.cursor.startLine = 6;
  d.video.cursor.col = 0;
  EXPECT_EQ(d.Next(), "\r\x1b[?25h");  // same shape as before: no shape sent
}

// A program that puts the cursor on row 26 or column 81 to be rid of it sees
// no cursor, as on a PC; back on the screen it shows again.
TEST(Presenter, ACursorOffTheScreenIsHidden) {
  for (const auto& [row, col] : {std::pair{25, 0}, std::pair{3, 80}}) {
    Drawn d(EditorScreen());
    d.video.cursor.row = row;
    d.video.cursor.col = col;
    const std::string away = d.Next();
    EXPECT_NE(away.find("\x1b[?25l"), std::string::npos) << row << "," << col;
    EXPECT_EQ(away.find("\x1b[?25h"), std::string::npos) << row << "," << col;
    d.video.cursor = EditorScreen().cursor;
    EXPECT_NE(d.Next().find("\x1b[?25h"), std::string::npos) << row << "," << col;
  }
}

TEST(Presenter, FirstAndWholeFramesDrawEveryCell) {
  Presenter p(ColorMode::kPalette);
  const pc::VideoMemory video = EditorScreen();
  std::string first;
  p.Frame(first, video, 25, 80);
  // The shell's screen goes into the scrollback, then every cell is drawn
  // with the cursor hidden, and the cursor is placed, shaped and shown.
  EXPECT_EQ(first.rfind("\x1b[0m\x1b[25H" + std::string(25, '\n') + "\x1b[H\x1b[?25l\x1b[0;97;46m", 0), 0u)
      << first;
  EXPECT_NE(first.find("hello"), std::string::npos);
  const std::string cursor = "\x1b[4;11H\x1b[3 q\x1b[?25h";
  EXPECT_EQ(first.substr(first.size() - cursor.size()), cursor);

  // Once the terminal's state is unknown, nothing of it is taken for given.
  p.Invalidate();
  std::string whole;
  p.Frame(whole, video, 25, 80);
  EXPECT_EQ(whole.rfind("\x1b[0m\x1b[H\x1b[2J\x1b[?25l\x1b[0;97;46m", 0), 0u) << whole;
  EXPECT_EQ(whole.substr(whole.size() - cursor.size()), cursor);
  EXPECT_EQ(whole.size(), first.size() - 25 - std::string("\x1b[25H").size() + std::string("\x1b[2J").size());
}

TEST(Presenter, AWholeFrameStaysInsideASmallTerminal) {
  Presenter p(ColorMode::kPalette);
  pc::VideoMemory video = EditorScreen();
  video.cursor.row = 24;
  video.cursor.col = 79;
  std::string out;
  p.Frame(out, video, 10, 40);
  EXPECT_EQ(out.find("\x1b[11;"), std::string::npos);
  EXPECT_EQ(out.find(";41H"), std::string::npos);
  const std::string cursor = "\x1b[40G\x1b[3 q\x1b[?25h";  // back to the last cell shown
  EXPECT_EQ(out.substr(out.size() - cursor.size()), cursor);
}

// What SGR sequences select: the colours (a palette number or 24-bit
// value) and the flags the presenter uses.
struct Pen {
  int fg = -1;  // -1: the terminal's default; 1000 + RGB for a 24-bit colour
  int bg = -1;
  bool blink = false, bold = false, reverse = false;
  bool operator==(const Pen&) const = default;
};

// Applies SGR parameters to a pen; "" when they are understood, else why
// not. A pen not known (nullopt) takes a reset first.
std::string ApplySgr(std::optional<Pen>& pen, const std::vector<int>& n) {
  for (std::size_t i = 0; i < n.size(); ++i) {
    const int p = n[i];
    if (p == 0) {
      pen = Pen{};
      continue;
    }
    if (!pen) return "an SGR that changes a pen not known";
    if ((p >= 30 && p <= 37) || (p >= 90 && p <= 97)) {
      pen->fg = p;
    } else if (p >= 40 && p <= 47) {
      pen->bg = p;
    } else if ((p == 38 || p == 48) && i + 4 < n.size() && n[i + 1] == 2) {
      (p == 38 ? pen->fg : pen->bg) = 1000 + (n[i + 2] << 16 | n[i + 3] << 8 | n[i + 4]);
      i += 4;
    } else if (p == 1 || p == 22) {
      pen->bold = p == 1;
    } else if (p == 5 || p == 25) {
      pen->blink = p == 5;
    } else if (p == 7 || p == 27) {
      pen->reverse = p == 7;
    } else {
      return "an SGR parameter not known: " + std::to_string(p);
    }
  }
  return "";
}

// The pen an attribute shows in, from its SGR sent to a terminal in a state
// not known.
Pen PenOf(std::uint8_t attr, ColorMode mode) {
  std::string sgr;
  AppendAttribute(sgr, kUnknownAttribute, attr, mode);
  std::vector<int> n(1, 0);
  for (const char c : std::string_view(sgr).substr(2, sgr.size() - 3)) {
    if (c == ';') {
      n.push_back(0);
    } else {
      n.back() = n.back() * 10 + (c - '0');
    }
  }
  std::optional<Pen> pen;
  EXPECT_EQ(ApplySgr(pen, n), "") << testing::PrintToString(sgr);
  return pen.value_or(Pen{});
}

// A terminal that interprets the sequences the presenter sends, as xterm
// does, with a line feed that keeps the column. Whatever it does not know is
// a fault, and so is whatever terminals do differently: a line feed off the
// first column (the line discipline may add a CR), a move up, down or along
// past the screen, and, once a character went into the last column, anything
// that depends on the column the cursor waits in.
class TerminalModel {
 public:
  TerminalModel(int rows, int cols) : rows_(rows), cols_(cols), cells_(static_cast<std::size_t>(rows * cols)) {}

  void Feed(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size() && fault.empty()) {
      const auto ch = static_cast<unsigned char>(bytes[i]);
      if (ch == 0x1B) {
        std::size_t end = i + 2;
        while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7E)) ++end;
        if (i + 1 >= bytes.size() || bytes[i + 1] != '[' || end >= bytes.size()) return Fault("not a CSI sequence");
        Csi(bytes.substr(i, end + 1 - i), bytes.substr(i + 2, end - i - 2), bytes[end]);
        i = end + 1;
      } else if (ch == '\r') {
        col = 0;
        waitsToWrap = false;
        ++i;
      } else if (ch == '\n') {
        if (col != 0 || waitsToWrap) return Fault("a line feed off the first column");
        if (row == rows_ - 1) {
          std::rotate(cells_.begin(), cells_.begin() + cols_, cells_.end());
          std::fill(cells_.end() - cols_, cells_.end(), Shown{});
        } else {
          ++row;
        }
        ++i;
      } else if (ch == '\b') {
        if (col == 0 || waitsToWrap) return Fault("a backspace from the first or past the last column");
        --col;
        ++i;
      } else if (ch < 0x20 || ch == 0x7F) {
        return Fault("a control character");
      } else {
        const pc::Utf8Decoded glyph = pc::DecodeUtf8(bytes.substr(i));
        if (glyph.status != pc::Utf8Status::kOk) return Fault("not UTF-8");
        if (waitsToWrap) return Fault("a character printed past the last column");
        Shown& cell = cells_[static_cast<std::size_t>(row * cols_ + col)];
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(i), glyph.length, cell.glyph.bytes);
        cell.glyph.size = static_cast<std::uint8_t>(glyph.length);
        cell.pen = pen_;
        if (col == cols_ - 1) {
          waitsToWrap = true;
        } else {
          ++col;
        }
        i += glyph.length;
      }
    }
  }

  // A cell's UTF-8 glyph ("" when not known: cleared or scrolled in) and
  // the pen in force when it was printed (nullopt: none was set).
  std::string_view Glyph(int r, int c) const { return cells_[static_cast<std::size_t>(r * cols_ + c)].glyph.view(); }
  const std::optional<Pen>& PenAt(int r, int c) const { return cells_[static_cast<std::size_t>(r * cols_ + c)].pen; }

  int row = 0;
  int col = 0;
  bool waitsToWrap = false;
  bool visible = true;
  int shape = 0;
  std::string fault;  // the first sequence the model refused

 private:
  void Fault(const std::string& what) { fault = what; }

  void Csi(std::string_view whole, std::string_view params, char final) {
    if (params == "?25" && (final == 'h' || final == 'l')) {
      visible = final == 'h';
      return;
    }
    if (final == 'q' && (params == "1 " || params == "3 ")) {
      shape = params[0] - '0';
      return;
    }
    std::vector<int> n(1, 0);  // 0 stands for a parameter left out
    for (const char c : params) {
      if (c == ';') {
        n.push_back(0);
      } else if (c >= '0' && c <= '9') {
        n.back() = n.back() * 10 + (c - '0');
      } else {
        return Fault("a parameter that is no number: " + std::string(whole.substr(1)));
      }
    }
    const int first = std::max(n[0], 1);
    switch (final) {
      case 'H':
        if (n.size() > 2) return Fault("CUP with three parameters");
        row = first - 1;
        col = std::max(n.size() > 1 ? n[1] : 0, 1) - 1;
        waitsToWrap = false;
        break;
      case 'A': row -= first; break;
      case 'B': row += first; break;
      case 'd': row = first - 1; break;
      case 'C':
      case 'D':
        if (waitsToWrap) return Fault("a move along the row past the last column");
        col += final == 'C' ? first : -first;
        break;
      case 'G':
        col = first - 1;
        waitsToWrap = false;
        break;
      case 'm':
        if (params.empty()) return Fault("an SGR without parameters");
        if (const std::string why = ApplySgr(pen_, n); !why.empty()) return Fault(why);
        break;
      case 'J':
        if (n[0] != 2) return Fault("an erase other than the whole screen");
        std::fill(cells_.begin(), cells_.end(), Shown{});
        break;
      default: return Fault("an unknown sequence: " + std::string(whole.substr(1)));
    }
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_) Fault("a move off the screen: " + std::string(whole.substr(1)));
  }

  struct Shown {
    pc::Utf8Bytes glyph;
    std::optional<Pen> pen;
  };

  int rows_;
  int cols_;
  std::vector<Shown> cells_;
  std::optional<Pen> pen_;
};

// "" when the terminal shows what video memory holds, as far as it fits:
// every cell, glyph and colour, and the cursor where it belongs, shown or
// hidden and shaped; else the first difference.
// pens holds the pen of each attribute.
std::string Difference(const TerminalModel& t, const pc::VideoMemory& video, int rows, int cols,
                       const std::array<Pen, 256>& pens) {
  for (int r = 0; r < std::min(rows, pc::kScreenRows); ++r) {
    for (int c = 0; c < std::min(cols, pc::kScreenCols); ++c) {
      const pc::Cell& cell = video.at(r, c);
      if (t.Glyph(r, c) != GlyphUtf8(cell.ch) || t.PenAt(r, c) != pens[cell.attr]) {
        return "cell " + std::to_string(r) + "," + std::to_string(c) + " shows '" + std::string(t.Glyph(r, c)) +
               "' in another pen or glyph, not '" + std::string(GlyphUtf8(cell.ch)) + "' of attribute " +
               std::to_string(cell.attr);
      }
    }
  }
  const pc::Cursor& want = video.cursor;
  const int row = std::clamp(want.row, 0, std::min(rows, pc::kScreenRows) - 1);
  const int col = std::clamp(want.col, 0, std::min(cols, pc::kScreenCols) - 1);
  if (t.row != row || t.col != col || t.waitsToWrap) {
    return "the cursor at " + std::to_string(t.row) + "," + std::to_string(t.col) +
           (t.waitsToWrap ? " waiting to wrap" : "") + ", not " + std::to_string(row) + "," + std::to_string(col);
  }
  if (t.visible == want.Hidden()) return want.Hidden() ? "the cursor shown" : "the cursor hidden";
  if (!want.Hidden() && t.shape != (want.Lines() >= 3 ? 1 : 3)) return "the cursor's shape";
  return "";
}

// Random changes between frames, of the kinds that make the cheapest way to
// a cell differ: cells alone or a few apart, runs, the last column and the
// bottom row, a new page, colours only, the cursor.
class FrameChanges {
 public:
  explicit FrameChanges(unsigned seed) : rng_(seed) {}

  void Page(pc::VideoMemory& v) {
    for (pc::Cell& cell : v.cells) cell = Draw();
  }

  void Change(pc::VideoMemory& v) {
    switch (Pick(0, 8)) {
      case 0:
        for (int n = Pick(1, 6); n > 0; --n) v.Set(Pick(0, 24), Pick(0, 79), Draw());
        break;
      case 1: {
        const int row = Pick(0, 24);
        for (int col = Pick(0, 10); col < 80; col += Pick(1, 6)) v.Set(row, col, Draw());
        break;
      }
      case 2: {
        const int row = Pick(0, 24);
        const pc::Cell cell = Draw();
        for (int col = Pick(0, 79), end = Pick(col, 80); col < end; ++col) v.Set(row, col, cell);
        break;
      }
      case 3:
        v.Set(Pick(0, 24), 79, Draw());
        v.Set(24, Pick(0, 79), Draw());
        if (Pick(0, 3) == 0) v.Set(24, 79, Draw());
        break;
      case 4:
        if (Pick(0, 2) == 0) Page(v);
        break;
      case 5:
        for (int n = Pick(1, 40); n > 0; --n) {
          pc::Cell& cell = v.cells[static_cast<std::size_t>(Pick(0, 1999))];
          cell.attr = Draw().attr;
        }
        break;
      case 6:
        v.cursor.row = Pick(0, 9) == 0 ? 25 : Pick(0, 24);
        v.cursor.col = Pick(0, 9) == 0 ? 80 : Pick(0, 79);
        v.cursor.startLine = Pick(0, 5) == 0 ? 0x20 : (Pick(0, 1) == 0 ? 6 : 1);
        break;
      default: break;  // nothing changes
    }
  }

  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

 private:
  // Few glyphs (one, two and three bytes of UTF-8) and few colours, so that
  // a cell often is what it was and a colour often is the current one.
  pc::Cell Draw() {
    constexpr std::uint8_t kChars[] = {' ', ' ', 'a', 'Z', 0xC4, 0x9F, 0x00, 0xFF, 0xDB};
    constexpr std::uint8_t kAttrs[] = {0x07, 0x07, 0x70, 0x1F, 0x3F, 0x9E, 0x00};
    return {kChars[Pick(0, sizeof kChars - 1)], kAttrs[Pick(0, sizeof kAttrs - 1)]};
  }

  std::mt19937 rng_;
};

// Frames replayed into the terminal model: whatever the presenter chose to
// send, the terminal ends up showing video memory, in any terminal size and
// colour mode, and after the terminal's state was lost.
TEST(Presenter, TheTerminalShowsVideoMemoryAfterEveryFrame) {
  const struct {
    int rows, cols;
    ColorMode mode;
  } terminals[] = {
      {25, 80, ColorMode::kPalette},   {25, 80, ColorMode::kMono},      {25, 80, ColorMode::kTrueColor},
      {10, 40, ColorMode::kPalette},   {30, 100, ColorMode::kPalette}, {25, 81, ColorMode::kMono},
  };
  for (const auto& terminal : terminals) {
    std::array<Pen, 256> pens;
    for (int attr = 0; attr < 256; ++attr) pens[attr] = PenOf(static_cast<std::uint8_t>(attr), terminal.mode);
    for (unsigned seed = 1; seed <= 12; ++seed) {
      FrameChanges changes(seed);
      pc::VideoMemory video;
      changes.Page(video);
      Presenter presenter(terminal.mode);
      TerminalModel model(terminal.rows, terminal.cols);
      for (int frame = 0; frame < 200; ++frame) {
        if (frame > 0) changes.Change(video);
        if (changes.Pick(0, 49) == 0) presenter.Invalidate();
        std::string out;
        presenter.Frame(out, video, terminal.rows, terminal.cols);
        model.Feed(out);
        const auto where = [&] {
          return std::to_string(terminal.rows) + " x " + std::to_string(terminal.cols) + ", mode " +
                 std::to_string(static_cast<int>(terminal.mode)) + ", seed " + std::to_string(seed) +
                 ", frame " + std::to_string(frame) + ": " +
                 (out.size() < 400 ? testing::PrintToString(out) : std::to_string(out.size()) + " bytes");
        };
        ASSERT_EQ(model.fault, "") << where();
        ASSERT_EQ(Difference(model, video, terminal.rows, terminal.cols, pens), "") << where();
      }
    }
  }
}

}  // namespace
}  // namespace terminal
