#include "platform/presenter.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <string>

namespace platform {
namespace {

// A screen as the editor shows it: white on cyan, "hello" on row 4 from
// column 6, the thin cursor right after it.
VideoMemory EditorScreen() {
  VideoMemory video;
  video.cells.fill(Cell{' ', 0x3F});
  for (int i = 0; i < 5; ++i) video.Set(3, 5 + i, Cell{static_cast<std::uint8_t>("hello"[i]), 0x3F});
  video.cursor.row = 3;
  video.cursor.col = 10;
  return video;
}

// A presenter that has drawn `video`, and the bytes of its next frame.
struct Drawn {
  explicit Drawn(const VideoMemory& shown) : presenter(ColorMode::kPalette), video(shown) {
    std::string first;
    presenter.Frame(first, shown, 25, 80);
  }
  std::string Next(int termRows = 25, int termCols = 80) {
    std::string out;
    presenter.Frame(out, video, termRows, termCols);
    return out;
  }
  Presenter presenter;
  VideoMemory video;
};

TEST(Presenter, AChangeSendsOnlyItsBytes) {
  const struct {
    const char* what;
    std::function<void(VideoMemory&)> change;
    const char* bytes;
  } cases[] = {
      {"nothing", [](VideoMemory&) {}, ""},
      {"a typed character", [](VideoMemory& v) { v.Set(3, 10, Cell{'!', 0x3F}); v.cursor.col = 11; }, "!"},
      {"a typed character in another colour",
       [](VideoMemory& v) { v.Set(3, 10, Cell{'!', 0x1F}); v.cursor.col = 11; }, "\x1b[0;97;44m!"},
      {"a backspace", [](VideoMemory& v) { v.Set(3, 9, Cell{' ', 0x3F}); v.cursor.col = 9; }, "\b \b"},
      {"a change on the cursor's row, the cursor staying",
       [](VideoMemory& v) { v.Set(3, 5, Cell{'H', 0x3F}); }, "\x1b[5DH\x1b[4C"},
      {"a change on another row hides the cursor while it is drawn",
       [](VideoMemory& v) { v.Set(20, 0, Cell{'y', 0x3F}); }, "\x1b[?25l\x1b[21Hy\x1b[4;11H\x1b[?25h"},
      {"a cell in the last column: the move back is absolute",
       [](VideoMemory& v) { v.Set(3, 79, Cell{'z', 0x3F}); }, "\x1b[69Cz\x1b[4;11H"},
      {"the cursor to the start of its row", [](VideoMemory& v) { v.cursor.col = 0; }, "\r"},
      {"the cursor one row down", [](VideoMemory& v) { v.cursor.row = 4; }, "\x1b[B"},
      {"the cursor far away", [](VideoMemory& v) { v.cursor.row = 23; v.cursor.col = 0; }, "\x1b[24H"},
      {"the insert mode's tall cursor", [](VideoMemory& v) { v.cursor.startLine = 5; }, "\x1b[1 q"},
      {"the cursor hidden", [](VideoMemory& v) { v.cursor.startLine = 0x20; }, "\x1b[?25l"},
  };
  for (const auto& c : cases) {
    Drawn d(EditorScreen());
    c.change(d.video);
    EXPECT_EQ(d.Next(), c.bytes) << c.what;
    EXPECT_EQ(d.Next(), "") << c.what << ": sent twice";
  }
}

TEST(Presenter, TypingALineCostsAByteACharacter) {
  Drawn d(EditorScreen());
  std::string sent;
  for (const char ch : std::string(", world")) {
    d.video.Set(3, d.video.cursor.col, Cell{static_cast<std::uint8_t>(ch), 0x3F});
    ++d.video.cursor.col;
    sent += d.Next();
  }
  // The blank typed over a blank changes no cell: the cursor only moves on.
  EXPECT_EQ(sent, ",\x1b[Cworld");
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
  const VideoMemory video = EditorScreen();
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
  VideoMemory video = EditorScreen();
  video.cursor.row = 24;
  video.cursor.col = 79;
  std::string out;
  p.Frame(out, video, 10, 40);
  EXPECT_EQ(out.find("\x1b[11;"), std::string::npos);
  EXPECT_EQ(out.find(";41H"), std::string::npos);
  EXPECT_NE(out.find("\x1b[10;40H"), std::string::npos) << "the cursor in the last cell shown";
}

}  // namespace
}  // namespace platform
