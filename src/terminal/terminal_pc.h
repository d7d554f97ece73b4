// The real machine: video memory shown on the user's terminal, keys read from
// it, the bell for the speaker, files in the current directory.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "host/host_dos.h"
#include "pc/pc.h"
#include "terminal/terminal.h"

namespace terminal {

class TerminalPc : public pc::Pc {
 public:
  // currentDir is where relative DOS names start.
  TerminalPc(Terminal& terminal, std::string tail, std::filesystem::path currentDir);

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
  host::HostDos dos_;
  std::chrono::steady_clock::time_point start_;
  std::uint8_t portToggle_ = 0;
};

}  // namespace terminal
