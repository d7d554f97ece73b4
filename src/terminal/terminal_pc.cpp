#include "terminal/terminal_pc.h"

#include <unistd.h>

#include <chrono>
#include <thread>

#include "host/host_text.h"

namespace terminal {

// A character that CP857 lacks is marked, not dropped, so that a name that
// holds one is refused instead of shortened.
TerminalPc::TerminalPc(Terminal& terminal, std::string tail, pc::Dos& dos)
    : terminal_(terminal), dos_(dos) {
  commandTail = std::move(tail);
  videoBios.displayCode = terminal_.Colors() == ColorMode::kMono ? 0x07 : 0x08;
}

std::string TerminalPc::ReadKey(int waitMs) { return terminal_.Key(video, waitMs); }

void TerminalPc::Beep() { terminal_.Bell(video); }

void TerminalPc::Tone(int /*hz*/, int ticks) {
  if (!terminal_.Bell(video)) return;
  std::this_thread::sleep_for(std::chrono::microseconds(ticks * pc::kTickMicroseconds));
}

std::uint32_t TerminalPc::Ticks() {
  const auto now = std::chrono::steady_clock::now();
  if (!start_) start_ = now;
  const auto elapsed = now - *start_;
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count() /
                                    pc::kTickMicroseconds);
}

void TerminalPc::Wait(int milliseconds) {
  terminal_.Show(video);
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::uint8_t TerminalPc::InPort(std::uint16_t /*port*/) {
  // A VGA's status port: display enable and vertical retrace alternate.
  portToggle_ ^= 0x09;
  return portToggle_;
}

bool TerminalPc::RunSelf() {
  const bool hadTerminal = terminal_.Leave(video);
  char self[] = "/proc/self/exe";
  char* const args[] = {self, nullptr};
  ::execv(self, args);
  if (hadTerminal) terminal_.Return();
  return false;
}

}  // namespace terminal
