// The real machine: video memory shown on the user's terminal, keys read from
// it, the bell for the speaker, files in the current directory. When nothing
// can be drawn (standard output no terminal, a terminal that cannot place the
// cursor, a command-line mode in a window smaller than 80 x 25) the final
// screen goes out as plain text when the program ends.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/host_dos.h"
#include "platform/pc.h"
#include "platform/presenter.h"
#include "platform/terminal_io.h"

namespace platform {

// The command line as DOS would hand it over: the arguments joined with
// single blanks after a leading blank, in CP857.
std::string CommandTailFromArguments(int argc, char** argv);

// One per process: a second construction throws std::logic_error.
class TerminalPc : public Pc {
 public:
  // currentDir is where relative DOS names start.
  TerminalPc(std::string tail, std::filesystem::path currentDir);
  // Ends the output if the run has not.
  ~TerminalPc() override;

  void Tone(int hz, int ticks) override;
  void Beep() override;
  std::uint32_t Ticks() override;
  void Wait(int milliseconds) override;
  std::uint8_t InPort(std::uint16_t port) override;
  bool RunSelf() override;
  bool IsTerminal() const override { return interactive_; }
  bool PlacesCursor() const override { return placesCursor_; }
  bool WaitForScreen() override;
  bool GaveUp() const override { return gaveUp_; }
  void WriteOutput(std::string_view bytes) override;
  void WriteError(std::string_view bytes) override;
  bool EndOutput() override;
  void ReportFailure(std::string_view line) override;
  Dos& dos() override { return dos_; }
  // Empty, or the line that says why the program cannot run here: a
  // terminal that cannot be asked whether it places the cursor, as
  // terminfo's library cannot be loaded.
  const std::string& StartFailure() const { return startFailure_; }

 protected:
  std::string ReadKey() override;

 private:
  // What the terminal shows of the program.
  enum class Shown { kNothing, kScreen, kSizeMessage, kText };

  void Present();

  HostDos dos_;
  TerminalIo io_;
  Presenter presenter_;
  bool toTerminal_ = false;    // standard output is a terminal
  bool interactive_ = false;   // standard input and output are terminals
  bool placesCursor_ = false;  // TERM names a terminal that can place the cursor
  bool fullScreen_ = false;    // the interactive mode runs: every cell must be seen
  bool gaveUp_ = false;        // the user gave up at the size message during a run
  bool ended_ = false;         // the output has ended
  bool writeFailed_ = false;   // standard output or error refused a write
  Shown shown_ = Shown::kNothing;
  std::string out_;            // reused output buffer
  std::string startFailure_;
  std::chrono::steady_clock::time_point start_;
  std::uint8_t portToggle_ = 0;
};

}  // namespace platform
