// The user's terminal as the real machine uses it: the display and keyboard
// of the PC model, and the standard output and error of the program. It
// shows video memory when the program waits, and writes the final screen as
// plain text where nothing could be drawn (standard output no terminal, a
// terminal that cannot place the cursor, a command-line mode in a window
// smaller than 80 x 25). The PC model and the host both reach it.
#pragma once

#include <string>
#include <string_view>

#include "host/host.h"
#include "host/library.h"
#include "pc/pc.h"
#include "terminal/presenter.h"
#include "terminal/terminal_io.h"

namespace terminal {

// One per process: a second construction throws std::logic_error.
class Terminal {
 public:
  Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  ColorMode Colors() const { return presenter_.Colors(); }

  // Makes the terminal ready to show the screens, once: asks terminfo
  // whether it can place the cursor, and takes it if so. Until then nothing
  // is drawn, so a run that shows no screen never loads terminfo. Gives
  // nullptr, or terminfo's library when it cannot be loaded.
  const host::Library* Prepare();

  // The display and the keyboard. Each shows video memory first.
  void Show(const pc::VideoMemory& video);
  // The next key, waiting for one at most waitMs (no limit when negative);
  // "" when none came, or after a resize. Esc once the user gave up at the
  // size message.
  std::string Key(const pc::VideoMemory& video, int waitMs);
  // False when there is no terminal to ring.
  bool Bell(const pc::VideoMemory& video);
  // Gives the terminal back before another program replaces this one (false
  // when it was not taken), and takes it again should that fail.
  bool Leave(const pc::VideoMemory& video);
  void Return();

  // The host's side.
  host::ScreenGate OpenScreen();
  bool GaveUp() const { return gaveUp_; }
  bool ToTerminal() const { return toTerminal_; }
  void WriteOutput(std::string_view bytes);
  void WriteError(std::string_view bytes);
  void ShowNoScreen();
  void ReportFailure(std::string_view line);
  // Shows the last screen and leaves the cursor where the DOS prompt would
  // come, or writes video memory as plain text where nothing was shown, and
  // gives the terminal back. Gives 0, or the errno value of the first write
  // to standard output or error that failed. Later calls only repeat the
  // answer.
  int End(const pc::VideoMemory& video);

 private:
  // What the terminal shows of the program.
  enum class Shown { kNothing, kScreen, kSizeMessage, kText };

  // Writes bytes to standard output or error, keeping the first failure.
  void Write(int fd, std::string_view bytes);

  TerminalIo io_;
  Presenter presenter_;
  bool toTerminal_ = false;    // standard output is a terminal
  bool interactive_ = false;   // standard input and output are terminals
  bool placesCursor_ = true;   // TERM names a terminal that can place the cursor
  bool prepared_ = false;      // Prepare has asked terminfo
  bool fullScreen_ = false;    // a screen runs: every cell must be seen
  bool gaveUp_ = false;        // the user gave up at the size message during a run
  bool ended_ = false;         // the output has ended
  int writeError_ = 0;         // why standard output or error first refused a write
  const host::Library* missing_ = nullptr;
  Shown shown_ = Shown::kNothing;
  std::string out_;            // reused output buffer
};

}  // namespace terminal
