// The real machine: video memory shown on the user's terminal, keys read from
// it, the bell for the speaker, the host's files for DOS.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "pc/pc.h"
#include "terminal/terminal.h"

namespace terminal {

class TerminalPc : public pc::Pc {
 public:
  TerminalPc(Terminal& terminal, std::string tail, pc::Dos& dos);

  void Tone(int hz, int ticks) override;
  void Beep() override;
  std::uint32_t Ticks() override;
  void Wait(int milliseconds) override;
  std::uint8_t InPort(std::uint16_t port) override;
  bool RunSelf() override;
  pc::Dos& dos() override { return dos_; }

 protected:
  std::string ReadKey(int waitMs) override;

 private:
  Terminal& terminal_;
  pc::Dos& dos_;
  // The clock counts from its first reading: a run that reads none never
  // asks the system's.
  std::optional<std::chrono::steady_clock::time_point> start_;
  std::uint8_t portToggle_ = 0;
};

}  // namespace terminal
