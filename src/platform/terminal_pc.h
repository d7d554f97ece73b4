// The real machine: video memory shown on the user's terminal, keys read from
// it, the bell for the speaker, files in the current directory.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/host_dos.h"
#include "platform/pc.h"
#include "platform/terminal.h"

namespace platform {

// The command line as DOS would hand it over: the arguments joined with
// single blanks after a leading blank, in CP857.
std::string CommandTailFromArguments(int argc, char** argv);

class TerminalPc : public Pc {
 public:
  // currentDir is where relative DOS names start.
  TerminalPc(Terminal& terminal, std::string tail, std::filesystem::path currentDir);

  void Tone(int hz, int ticks) override;
  void Beep() override;
  std::uint32_t Ticks() override;
  void Wait(int milliseconds) override;
  std::uint8_t InPort(std::uint16_t port) override;
  bool RunSelf() override;
  Dos& dos() override { return dos_; }

 protected:
  std::string ReadKey(int waitMs) override;

 private:
  Terminal& terminal_;
  HostDos dos_;
  std::chrono::steady_clock::time_point start_;
  std::uint8_t portToggle_ = 0;
};

}  // namespace platform
