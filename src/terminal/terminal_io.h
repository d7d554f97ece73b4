// The user's terminal as a device: its modes, the signals that stop or
// resize the program, the keys typed on it, its size, the bytes sent to it.
// The saved modes live where the signal handlers can reach them (also those
// of the signals that end the program, signals.h), so there is one of these
// per process.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "terminal/key_decoder.h"

namespace terminal {

// Colours, cursor shape and visibility back to the terminal's defaults.
inline constexpr std::string_view kResetModes = "\x1b[0m\x1b[0 q\x1b[?25h";

struct WindowSize {
  int rows = 0;
  int cols = 0;
  friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

class TerminalIo {
 public:
  // Keys are decoded from `charset`. Throws std::logic_error when another
  // one exists in the process.
  explicit TerminalIo(const std::string& charset);
  // Gives the terminal back if it is still taken.
  ~TerminalIo();
  TerminalIo(const TerminalIo&) = delete;
  TerminalIo& operator=(const TerminalIo&) = delete;

  // Takes the controlling terminal: raw keys, the handlers of stop and
  // resize, and the terminal's restore when a signal ends the program.
  // False when there is none.
  bool Take();
  // Whether the terminal is taken now.
  bool Taken() const;
  // Writes `farewell`, then gives the terminal back with the modes and the
  // size it was found with. Keys typed but not read are dropped.
  void GiveBack(std::string_view farewell);
  // Takes the terminal again after GiveBack.
  void TakeAgain();
  // From now on Ctrl+C and Ctrl+\ are keys (Ctrl+C read as Esc), not the
  // interrupt and the quit signal.
  void InterruptKeysAsKeys();

  void Write(std::string_view bytes);

  WindowSize Size() const { return size_; }
  // True once after a resize or a resume from a stop: the screen is to be
  // drawn anew. Size() then gives the new size.
  bool TakeRedraw();
  // Asks the terminal for a window of this size (a window operation of
  // xterm's; terminals that do not know it ignore it).
  void RequestSize(WindowSize size);
  // The size to ask for when the terminal is given back, also when a
  // signal ends the program.
  void GiveBackSize(WindowSize size);

  // The next key typed. When none is complete, waits for input at most
  // waitMs (no limit when negative; a pending Esc waits only until it
  // counts as the Esc key). "" when none came, or when a resize or resume
  // came first.
  std::string Key(int waitMs);
  // Forgets every key typed so far.
  void DropKeys();

 private:
  std::string NextKey();
  void WaitForInput(int timeoutMs);
  void UpdateSize();
  int IdleMs() const;

  int fd_ = -1;        // /dev/tty while taken
  int wakeRead_ = -1;  // the read end of the pipe the signal handlers write to
  WindowSize size_{};
  KeyDecoder decoder_;
  // Long ago until the first input: a run that reads no key never asks the
  // clock.
  std::chrono::steady_clock::time_point lastInput_{};
};

}  // namespace terminal
