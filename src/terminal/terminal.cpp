#include "terminal/terminal.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "host/fd_io.h"
#include "host/host_text.h"
#include "host/signals.h"
#include "terminal/size_gate.h"
#include "terminal/terminal_render.h"
#include "terminal/terminfo.h"

namespace terminal {

namespace {

constexpr int kUnknownPlace = -1;

}  // namespace

Terminal::Terminal()
    : io_(host::LocaleCharset()),
      presenter_(ColorModeFor(std::getenv("TERM"), std::getenv("COLORTERM"), std::getenv("NO_COLOR"))) {
  toTerminal_ = ::isatty(STDOUT_FILENO);
  interactive_ = toTerminal_ && ::isatty(STDIN_FILENO);
}

const host::Library* Terminal::Prepare() {
  if (prepared_) return missing_;
  prepared_ = true;
  // Only a terminal is asked: a run that writes plain text never loads
  // terminfo's library.
  if (!toTerminal_) return nullptr;
  const std::optional<bool> places = CanPlaceCursor(std::getenv("TERM"));
  if (!places) missing_ = &host::kTerminfoLibrary;
  placesCursor_ = places.value_or(false);
  if (placesCursor_ && io_.Take()) out_.reserve(64 * 1024);
  return missing_;
}

int Terminal::End(const pc::VideoMemory& video) {
  if (ended_) return writeError_;
  ended_ = true;
  if (io_.Taken()) {
    fullScreen_ = false;  // the program has ended: no message waits for room now
    Show(video);
    std::string farewell;
    if (shown_ != Shown::kNothing) farewell = kResetModes;
    if (shown_ == Shown::kScreen) {
      // The cursor where the program left it, as the DOS prompt would come.
      const WindowSize size = io_.Size();
      AppendMove(farewell, kUnknownPlace, kUnknownPlace, std::clamp(video.cursor.row, 0, size.rows - 1),
                 std::clamp(video.cursor.col, 0, size.cols - 1));
    }
    io_.GiveBack(farewell);
  }
  if (shown_ == Shown::kNothing) Write(STDOUT_FILENO, PlainText(video));
  return writeError_;
}

void Terminal::Write(int fd, std::string_view bytes) {
  std::size_t done = 0;
  const int e = host::WriteAll(fd, bytes, done);
  if (writeError_ == 0) writeError_ = e;
}

void Terminal::WriteOutput(std::string_view bytes) {
  if (shown_ == Shown::kScreen) return;  // a screen is up: it stays the run's output
  shown_ = Shown::kText;
  Write(STDOUT_FILENO, bytes);
}

void Terminal::WriteError(std::string_view bytes) {
  if (shown_ != Shown::kScreen) shown_ = Shown::kText;
  Write(STDERR_FILENO, bytes);
}

void Terminal::ShowNoScreen() {
  // As after lines written: End gives the terminal back and writes nothing.
  if (shown_ != Shown::kScreen) shown_ = Shown::kText;
}

void Terminal::ReportFailure(std::string_view line) {
  if (toTerminal_) return;
  Write(STDERR_FILENO, host::Cp857ToOutput(line) + "\n");
}

host::ScreenGate Terminal::OpenScreen() {
  // Without a terminal to read keys from, neither terminfo nor the terminal
  // is taken only to give them back (and drop what was typed ahead).
  if (!interactive_) return host::ScreenGate::kNoTerminal;
  if (Prepare() != nullptr) return host::ScreenGate::kNoTerminfo;
  if (!placesCursor_) return host::ScreenGate::kNoCursor;
  if (!io_.Taken()) return host::ScreenGate::kNoTerminal;
  io_.InterruptKeysAsKeys();
  io_.TakeRedraw();
  if (!Fits(io_.Size()) && !AskToGrow(io_)) {
    shown_ = Shown::kSizeMessage;
    if (!WaitForRoom(io_)) return host::ScreenGate::kGaveUp;
  }
  fullScreen_ = true;
  presenter_.Invalidate();
  return host::ScreenGate::kOpen;
}

void Terminal::Show(const pc::VideoMemory& video) {
  if (!io_.Taken() || shown_ == Shown::kText) return;
  if (io_.TakeRedraw()) presenter_.Invalidate();
  if (fullScreen_ && !Fits(io_.Size())) {
    shown_ = Shown::kSizeMessage;
    if (!WaitForRoom(io_)) {
      // The message stays: nothing is drawn any more.
      gaveUp_ = true;
      fullScreen_ = false;
      return;
    }
    presenter_.Invalidate();
  }
  // The message the user gave up on stays; a command-line mode that finds
  // the window too small writes plain text at the end.
  if (!fullScreen_ && (shown_ == Shown::kSizeMessage || (shown_ == Shown::kNothing && !Fits(io_.Size())))) {
    return;
  }
  out_.clear();
  presenter_.Frame(out_, video, io_.Size().rows, io_.Size().cols);
  if (!out_.empty()) io_.Write(out_);
  shown_ = Shown::kScreen;
}

std::string Terminal::Key(const pc::VideoMemory& video, int waitMs) {
  if (!io_.Taken()) return "";
  Show(video);
  if (gaveUp_) return std::string(pc::kEscKey);
  // Nothing else is due meanwhile: the read waits for a key, a signal, a
  // resize or the time.
  return io_.Key(waitMs);
}

bool Terminal::Bell(const pc::VideoMemory& video) {
  if (!io_.Taken()) return false;
  Show(video);
  io_.Write("\a");
  return true;
}

bool Terminal::Leave(const pc::VideoMemory& video) {
  if (!io_.Taken()) return false;
  Show(video);
  io_.GiveBack(kResetModes);
  return true;
}

void Terminal::Return() { io_.TakeAgain(); }

}  // namespace terminal
