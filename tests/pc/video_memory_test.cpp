#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "support/scripted_pc.h"

namespace pc {
namespace {

// A cursor placed below or right of the screen, as a program may place it:
// the teletype output goes nowhere, and nothing of the machine changes but
// the cursor. The machine is on the heap, so a write past the cells is a
// fault the sanitizer build reports.
TEST(VideoMemory, TeletypeOffTheScreenWritesNothing) {
  const struct {
    int row, col;
  } places[] = {{30, 5}, {24, 95}, {-3, 2}};
  for (const auto& p : places) {
    SCOPED_TRACE(std::to_string(p.row) + "," + std::to_string(p.col));
    auto pc = std::make_unique<support::ScriptedPc>();
    pc->video.cells.fill(Cell{'.', 0x1E});
    const VideoMemory before = pc->video;
    const BiosData bios = pc->bios;
    pc->SetCursorPosition(p.row, p.col);
    for (const char ch : std::string("AB\r")) pc->Teletype(static_cast<std::uint8_t>(ch));
    EXPECT_EQ(pc->video.cells, before.cells);
    EXPECT_EQ(pc->bios.keyboardFlags, bios.keyboardFlags);
    EXPECT_EQ(pc->bios.videoMode, bios.videoMode);
  }
}

TEST(VideoMemory, ReadsOutsideGiveABlankCellAndWritesAreIgnored) {
  VideoMemory video;
  video.cells.fill(Cell{'#', 0x4E});
  const VideoMemory before = video;
  for (const auto& [r, c] : {std::pair{25, 0}, {0, 80}, {-1, 0}, {0, -1}, {1000, 1000}}) {
    video.Set(r, c, Cell{'X', 0x70});
    EXPECT_EQ(std::as_const(video).at(r, c), Cell{}) << r << "," << c;
  }
  EXPECT_EQ(video.cells, before.cells);
  video.Set(24, 79, Cell{'X', 0x70});
  EXPECT_EQ(video.cells.back(), (Cell{'X', 0x70}));
}

}  // namespace
}  // namespace pc
