// What the program has as a Linux program and the PC it models has not: the
// arguments as the shell passed them, standard output and error, the end of
// output, the files by the shell's paths, the gate in front of a screen on
// the user's terminal, and work kept for whatever way the run ends. The app
// and the Linux commands see it; the screens of the DOS program see only
// the PC model.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/files.h"
#include "host/recovery_file.h"

namespace host {

// Whether the user's terminal can show the 80 x 25 cells of a screen.
enum class ScreenGate : std::uint8_t {
  kOpen,        // it shows them from now on
  kNoTerminal,  // standard input and output are not both a terminal
  kNoCursor,    // the terminal cannot place the cursor (TERM)
  kGaveUp,      // the user gave up at the size message, which stays
  kNoTerminfo,  // terminfo's library, which tells whether it can, cannot be loaded
};

struct Library;

class Host {
 public:
  virtual ~Host() = default;
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // The arguments after the program's name, as the shell passed them.
  std::vector<std::string> arguments;

  // The files of the host file system: those the PC's DOS reaches, by the
  // same handles, and more.
  virtual Files& files() = 0;

  // Makes the user's terminal ready for the screens of the DOS program:
  // where it can place the cursor, they are drawn on it, else written as
  // plain text at the end. Asked before a run that may show one; nullptr, or
  // the library that could not be loaded to ask the terminal.
  virtual const Library* PrepareScreen() = 0;

  // Makes sure the user sees all 80 x 25 cells from now on, and makes
  // Ctrl+C a key that reads as Esc. A smaller terminal is asked to grow;
  // while it stays smaller, a message names both sizes and the machine waits
  // for a resize. Should the terminal shrink later, the same message shows
  // until it grows; no key typed meanwhile reaches the program. A user who
  // gives up there leaves the message on the terminal: from then on GaveUp()
  // is true and every key reads as Esc, so that the screens unwind.
  virtual ScreenGate OpenScreen() = 0;
  virtual bool GaveUp() const = 0;

  // Write bytes as they stand (text in the charset that the stream takes)
  // to standard output or standard error instead of showing a screen; the
  // run then shows no screen at all.
  virtual void WriteOutput(std::string_view bytes) = 0;
  // Whether standard output is a terminal, where binary data is not to go.
  virtual bool OutputIsTerminal() const = 0;
  virtual void WriteError(std::string_view bytes) = 0;
  // The run showed another program's window and writes nothing: like a
  // write, this stops the end of output from writing video memory as plain
  // text.
  virtual void ShowNoScreen() = 0;
  // A failure's message line (CP857) shown on the screen, for a calling
  // script: it goes to standard error too when standard output is no
  // terminal.
  virtual void ReportFailure(std::string_view line) = 0;
  // Ends the run's output: the last screen shown, or written as plain text,
  // and the terminal given back. Gives 0, or the errno value of the first
  // write to standard output or standard error that did not take everything
  // during the run. A later call ends nothing more, and answers for what was
  // written until then.
  virtual int EndOutput() = 0;

  // Work the run made and has not saved, kept so that no way the run ends
  // loses it: from now on a signal that ends the run, or the terminal going
  // away, writes it to its new file and tells where on standard error.
  // Work without bytes keeps nothing.
  virtual void KeepWork(const KeptWork& work) = 0;
  // Writes the work kept now, for a run that ends without having saved it,
  // and keeps nothing from then on.
  virtual SavedWork SaveWork() = 0;

 protected:
  Host() = default;
};

}  // namespace host
