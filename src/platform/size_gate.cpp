#include "platform/size_gate.h"

#include "platform/pc.h"

namespace platform {

bool Fits(WindowSize size) { return size.rows >= kScreenRows && size.cols >= kScreenCols; }

std::string SizeMessage(WindowSize size) {
  return "\x1b[0m\x1b[H\x1b[2J\x1b[?25l"
         "Bu program 80 x 25 karakterlik bir pencere ister.\r\n"
         "Pencere şu an " + std::to_string(size.cols) + " x " + std::to_string(size.rows) +
         ". Lütfen büyütün (Esc: çıkış).\r\n";
}

bool WaitForRoom(TerminalIo& io) {
  io.DropKeys();
  while (!Fits(io.Size())) {
    io.Write(SizeMessage(io.Size()));
    while (!io.TakeRedraw()) {
      if (io.Key(-1) == "\x1b") return false;
    }
  }
  io.DropKeys();
  return true;
}

}  // namespace platform
