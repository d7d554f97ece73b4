#include "platform/size_gate.h"

#include <algorithm>
#include <chrono>

#include "platform/pc.h"

namespace platform {

namespace {

// How long a terminal that honours a size request takes to report it.
constexpr auto kGrowWait = std::chrono::milliseconds(200);

}  // namespace

bool Fits(WindowSize size) { return size.rows >= kScreenRows && size.cols >= kScreenCols; }

std::string SizeMessage(WindowSize size) {
  return "\x1b[0m\x1b[H\x1b[2J\x1b[?25l"
         "Bu program 80 x 25 karakterlik bir pencere ister.\r\n"
         "Pencere şu an " + std::to_string(size.cols) + " x " + std::to_string(size.rows) +
         ". Lütfen büyütün (Esc: çıkış).\r\n";
}

bool AskToGrow(TerminalIo& io) {
  const WindowSize found = io.Size();
  // Each dimension is raised by itself: 20 rows x 100 columns asks for 25 x 100.
  io.RequestSize({std::max(found.rows, kScreenRows), std::max(found.cols, kScreenCols)});
  const auto deadline = std::chrono::steady_clock::now() + kGrowWait;
  for (;;) {
    if (io.TakeRedraw() && Fits(io.Size())) {
      io.GiveBackSize(found);
      io.DropKeys();
      return true;
    }
    // Taken anew each pass, so keys don't prolong the wait; rounding up turns 0.4 ms left into 1,
    // not a busy loop on 0.
    const auto left = deadline - std::chrono::steady_clock::now();
    if (left <= left.zero()) return false;
    // A key typed meanwhile goes nowhere.
    io.Key(static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count()));
  }
}

bool WaitForRoom(TerminalIo& io) {
  io.DropKeys();
  while (!Fits(io.Size())) {
    io.Write(SizeMessage(io.Size()));
    while (!io.TakeRedraw()) {
      if (io.Key(-1) == "\x1b") return false;  // Esc, or Ctrl+C read as Esc
    }
  }
  io.DropKeys();
  return true;
}

}  // namespace platform
