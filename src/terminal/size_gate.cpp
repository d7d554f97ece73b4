/*
 * Makes sure the window has room for the DOS screen, first by asking the terminal to grow and then
 * by asking the user. Both functions measure again only after TakeRedraw reports a change, and
 * both drop typed keys before they report success, so none reaches the screen that follows.
 */
#include "terminal/size_gate.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "host/language.h"
#include "pc/pc.h"

namespace terminal {

namespace {

// How long a terminal that honours a size request takes to report it.
constexpr auto kGrowWait = std::chrono::milliseconds(200);

}  // namespace

bool Fits(WindowSize size) { return size.rows >= pc::kScreenRows && size.cols >= pc::kScreenCols; }

std::string SizeMessage(WindowSize size) {
  char now[256];
  // Columns come before rows, so a translation must keep that order; a text beyond 255 bytes is
  // cut.
  std::snprintf(now, sizeof now, host::Translate("The window is %d x %d now. Please make it larger (Esc: leave)."),
                size.cols, size.rows);
  return std::string("\x1b[0m\x1b[H\x1b[2J\x1b[?25l") +
         host::Translate("This program needs a window of 80 x 25 characters.") + "\r\n" + now + "\r\n";
}

bool AskToGrow(TerminalIo& io) {
  const WindowSize found = io.Size();
  // Taking the larger value for each side keeps the request from shrinking a window: 30 rows by 70
  // columns asks for 30 by 80.
  io.RequestSize({std::max(found.rows, pc::kScreenRows), std::max(found.cols, pc::kScreenCols)});
  const auto deadline = std::chrono::steady_clock::now() + kGrowWait;
  for (;;) {
    if (io.TakeRedraw() && Fits(io.Size())) {
      io.GiveBackSize(found);
      io.DropKeys();
      return true;
    }
    // The wait is measured against one deadline, so keys typed meanwhile cannot prolong it.
    // Rounding up keeps the last fraction of a millisecond from becoming a wait of zero.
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
    // Other keys are ignored; a redraw leads back to the size check, which either ends the wait or
    // writes the message with the new numbers.
    while (!io.TakeRedraw()) {
      if (io.Key(-1) == pc::kEscKey) return false;  // Esc, or Ctrl+C read as Esc
    }
  }
  io.DropKeys();
  return true;
}

}  // namespace terminal
