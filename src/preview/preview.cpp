#include "preview/preview.h"

#include <cstdint>
#include <string_view>

#include "comout/com_image.h"
#include "comout/program_file.h"
#include "shell/report.h"

namespace preview {

namespace {

using pc::Cell;

constexpr int kStatusRow = pc::kScreenRows - 1;
// One row below the last: the cursor is out of sight while pages show.
constexpr int kCursorAwayRow = pc::kScreenRows;

// The page whose ring turns blank while it waits.
constexpr int kRingPage = 4;
// The viewer spends 208 key-status requests on one step of page 4's ring;
// on an early PC those take some 15 ms, the pace of a step here.
constexpr int kRingStepMs = 15;

struct Position {
  int row;
  int col;
};
// The ring: cells around the centre of the screen, anticlockwise from the
// top.
constexpr Position kRing[] = {{10, 40}, {11, 37}, {12, 36}, {13, 37},
                              {14, 40}, {13, 43}, {12, 44}, {11, 43}};

enum class Action { kExit, kNextPage, kPreviousPage, kBeep };

// The viewer's key table: Esc leaves, the Down and Up arrows page, any other
// key beeps. The viewer decides character codes 0 and 80h to FFh by the scan
// code as well; a key string gives one only with 0 (an extended key), as a
// character key never has an arrow key's scan code.
Action ActionOf(const std::string& key) {
  if (key == pc::kEscKey) return Action::kExit;
  if (key == pc::kDownKey) return Action::kNextPage;
  if (key == pc::kUpKey) return Action::kPreviousPage;
  return Action::kBeep;
}

std::uint8_t ByteAt(const comout::ComImage& image, std::size_t offset) {
  return static_cast<std::uint8_t>(image[offset]);
}

// The page's 2000 characters in light grey, then the status line over row
// 25 in black on grey.
void ShowPage(pc::VideoMemory& video, const comout::ComImage& image, int page) {
  std::size_t offset = comout::PageOffset(page);
  for (int r = 0; r < pc::kScreenRows; ++r) {
    for (int c = 0; c < pc::kScreenCols; ++c) {
      video.Set(r, c, Cell{ByteAt(image, offset++), comout::kViewerTextAttr});
    }
  }
  offset = comout::kStatusLineOffset;
  for (int c = 0; c < pc::kScreenCols; ++c) {
    video.Set(kStatusRow, c, Cell{ByteAt(image, offset++), comout::kViewerBarAttr});
  }
}

void ShowLabel(pc::VideoMemory& video, int page) {
  const char label[] = {static_cast<char>('0' + page), '.', ' ', 'S', 'y', 'f'};
  for (int c = 0; c < static_cast<int>(sizeof label); ++c) {
    video.Set(0, c, Cell{static_cast<std::uint8_t>(label[c]), comout::kViewerBarAttr});
  }
}

void BlankRingCell(pc::VideoMemory& video, Position p) {
  video.Set(p.row, p.col, Cell{' ', video.at(p.row, p.col).attr});
}

std::string WaitForKey(pc::Pc& pc) {
  std::string key;
  while (key.empty()) key = pc.PollKey();
  return key;
}

// Blanks the ring cells one after another, a step apart, while no key
// comes; gives the key that stopped it. After one round nothing changes any
// more.
std::string RunRing(pc::Pc& pc) {
  for (const Position& p : kRing) {
    BlankRingCell(pc.video, p);
    if (std::string key = pc.KeyWithin(kRingStepMs); !key.empty()) return key;
  }
  return WaitForKey(pc);
}

void Run(pc::Pc& pc, const comout::ComImage& image) {
  pc.SetCursorPosition(kCursorAwayRow, 0);
  int page = 1;
  bool enter = true;  // the page is to be drawn afresh
  for (;;) {
    if (enter) ShowPage(pc.video, image, page);
    ShowLabel(pc.video, page);
    const std::string key = page == kRingPage ? RunRing(pc) : WaitForKey(pc);
    const Action action = ActionOf(key);
    enter = action != Action::kBeep;
    switch (action) {
      case Action::kExit:
        pc.video.cells.fill(Cell{' ', comout::kViewerTextAttr});
        pc.SetCursorPosition(0, 0);
        return;
      case Action::kNextPage: page = page == comout::kPageCount ? 1 : page + 1; break;
      case Action::kPreviousPage: page = page == 1 ? comout::kPageCount : page - 1; break;
      case Action::kBeep: pc.Beep(); break;
    }
  }
}

}  // namespace

pc::VideoMemory PageScreen(const comout::ComImage& image, int page) {
  pc::VideoMemory video;
  ShowPage(video, image, page);
  ShowLabel(video, page);
  if (page == kRingPage) {
    for (const Position& p : kRing) BlankRingCell(video, p);
  }
  video.cursor.row = kCursorAwayRow;
  video.cursor.col = 0;
  return video;
}

shell::Outcome PreviewProgram(pc::Pc& pc, host::Host& host, const std::string& path) {
  shell::Result<comout::ComImage> program = comout::ReadProgram(host.files(), path);
  if (!program.ok()) return shell::Outcome::Failed(std::move(program.failure()));
  if (std::optional<shell::Outcome> closed = shell::OpenScreen(host)) return std::move(*closed);
  Run(pc, program.value());
  // Given up at the size message: Esc left the preview, the message stays.
  if (host.GaveUp()) return shell::Outcome::Screen(shell::Outcome::Kind::kCannotRun);
  return shell::Outcome::Screen();
}

}  // namespace preview
