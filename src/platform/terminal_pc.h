// The real machine: video memory shown on the user's terminal, keys read from
// it, the bell for the speaker, files in the current directory. When standard
// output is no terminal, nothing is drawn: the final screen goes out as plain
// text when the program ends.
#pragma once

#include <termios.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/host_dos.h"
#include "platform/key_decoder.h"
#include "platform/pc.h"
#include "platform/presenter.h"
#include "platform/terminal_render.h"

namespace platform {

// The command line as DOS would hand it over: the arguments joined with
// single blanks after a leading blank, in CP857.
std::string CommandTailFromArguments(int argc, char** argv);

class TerminalPc : public Pc {
 public:
  // currentDir is where relative DOS names start.
  TerminalPc(std::string commandTail, std::filesystem::path currentDir);
  // Shows the last screen, leaves the cursor where the DOS prompt would come
  // and gives the terminal back as it was found.
  ~TerminalPc() override;

  void Tone(int hz, int ticks) override;
  void Beep() override;
  std::uint32_t Ticks() override;
  void Wait(int milliseconds) override;
  std::uint8_t InPort(std::uint16_t port) override;
  bool RunSelf() override;
  bool IsTerminal() const override { return interactive_; }
  bool WaitForScreen() override;
  Dos& dos() override { return dos_; }

 protected:
  std::string ReadKey() override;

 private:
  // How long a key read waits for input before it answers that none waits.
  static constexpr int kIdleWaitMs = 50;

  void Present();
  void ReadAvailable(int timeoutMs);
  void UpdateSize();
  void Restore(bool keepScreen);
  void EnterRaw();
  bool ScreenFits() const { return termRows_ >= kScreenRows && termCols_ >= kScreenCols; }
  void ShowSizeMessage();

  HostDos dos_;
  int tty_ = -1;               // /dev/tty when standard output is a terminal
  bool interactive_ = false;   // standard input and output are terminals
  bool fullScreen_ = false;    // the program needs every cell to be seen
  int termRows_ = kScreenRows;
  int termCols_ = kScreenCols;
  Presenter presenter_;
  std::string out_;            // reused output buffer
  KeyDecoder decoder_;
  std::chrono::steady_clock::time_point lastInput_;
  std::chrono::steady_clock::time_point start_;
  std::uint8_t portToggle_ = 0;
};

}  // namespace platform
