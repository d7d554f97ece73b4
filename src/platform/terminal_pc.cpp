#include "platform/terminal_pc.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <thread>

#include "platform/host_text.h"
#include "platform/size_gate.h"
#include "platform/terminal_render.h"
#include "platform/terminfo.h"

namespace platform {

namespace {

// Colours, cursor shape and visibility back to the terminal's defaults.
constexpr std::string_view kResetModes = "\x1b[0m\x1b[0 q\x1b[?25h";
constexpr int kUnknownPlace = -1;

}  // namespace

// A character that CP857 lacks is marked, not dropped, so that a name that
// holds one is refused instead of shortened.
std::string CommandTailFromArguments(int argc, char** argv) {
  std::string joined;
  for (int i = 1; i < argc; ++i) {
    joined += ' ';
    joined += argv[i];
  }
  return LocaleToCp857(joined);
}

TerminalPc::TerminalPc(std::string tail, std::filesystem::path currentDir)
    : dos_(std::move(currentDir)),
      io_(LocaleCharset()),
      presenter_(ColorModeFor(std::getenv("TERM"), std::getenv("COLORTERM"), std::getenv("NO_COLOR"))),
      start_(std::chrono::steady_clock::now()) {
  commandTail = std::move(tail);
  videoBios.displayCode = presenter_.Colors() == ColorMode::kMono ? 0x07 : 0x08;
  toTerminal_ = ::isatty(STDOUT_FILENO);
  interactive_ = toTerminal_ && ::isatty(STDIN_FILENO);
  // Only a terminal is asked; terminfo costs a run that writes plain text
  // more than the rest of its start.
  placesCursor_ = toTerminal_ && CanPlaceCursor(std::getenv("TERM"));
  if (toTerminal_ && placesCursor_ && io_.Take()) out_.reserve(64 * 1024);
}

TerminalPc::~TerminalPc() { EndOutput(); }

// Shows the last screen, leaves the cursor where the DOS prompt would come
// and gives the terminal back as it was found; or writes the screen as
// plain text where nothing was shown.
bool TerminalPc::EndOutput() {
  if (ended_) return !writeFailed_;
  ended_ = true;
  if (io_.Taken()) {
    fullScreen_ = false;  // the program has ended: no message waits for room now
    Present();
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
  if (shown_ == Shown::kNothing && !WriteAll(STDOUT_FILENO, PlainText(video))) writeFailed_ = true;
  return !writeFailed_;
}

void TerminalPc::WriteOutput(std::string_view bytes) {
  if (shown_ == Shown::kScreen) return;  // a screen is up: it stays the run's output
  shown_ = Shown::kText;
  if (!WriteAll(STDOUT_FILENO, bytes)) writeFailed_ = true;
}

void TerminalPc::WriteError(std::string_view bytes) {
  if (shown_ != Shown::kScreen) shown_ = Shown::kText;
  if (!WriteAll(STDERR_FILENO, bytes)) writeFailed_ = true;
}

void TerminalPc::ReportFailure(std::string_view line) {
  if (toTerminal_) return;
  if (!WriteAll(STDERR_FILENO, Cp857ToOutput(line) + "\n")) writeFailed_ = true;
}

bool TerminalPc::WaitForScreen() {
  if (!io_.Taken()) return false;
  io_.InterruptKeysAsKeys();
  io_.TakeRedraw();
  if (!Fits(io_.Size()) && !AskToGrow(io_)) {
    shown_ = Shown::kSizeMessage;
    if (!WaitForRoom(io_)) return false;
  }
  fullScreen_ = true;
  presenter_.Invalidate();
  return true;
}

void TerminalPc::Present() {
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

std::string TerminalPc::ReadKey() {
  if (!io_.Taken()) return "";
  Present();
  if (gaveUp_) return "\x1b";
  // Nothing else is due while the program waits for a key: the read waits
  // for one, a signal or a resize.
  return io_.Key(-1);
}

void TerminalPc::Beep() {
  if (!io_.Taken()) return;
  Present();
  io_.Write("\a");
}

void TerminalPc::Tone(int /*hz*/, int ticks) {
  if (!io_.Taken()) return;
  Beep();
  std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(ticks) * 54925));
}

std::uint32_t TerminalPc::Ticks() {
  const auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                      std::chrono::steady_clock::now() - start_)
                      .count();
  return static_cast<std::uint32_t>(us * 182 / 10000000);
}

void TerminalPc::Wait(int milliseconds) {
  Present();
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::uint8_t TerminalPc::InPort(std::uint16_t /*port*/) {
  // A VGA's status port: display enable and vertical retrace alternate.
  portToggle_ ^= 0x09;
  return portToggle_;
}

bool TerminalPc::RunSelf() {
  const bool hadTerminal = io_.Taken();
  if (hadTerminal) {
    Present();
    io_.GiveBack(kResetModes);
  }
  char self[] = "/proc/self/exe";
  char* const args[] = {self, nullptr};
  ::execv(self, args);
  if (hadTerminal) io_.TakeAgain();
  return false;
}

}  // namespace platform
