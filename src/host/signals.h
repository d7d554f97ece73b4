// The signals that end the program, for the whole process. Once the
// terminal is taken, a temporary file with a name or a folder for another
// program is created, another program is waited for, or work is kept, each
// catchable signal whose default action ends the process, unless the caller
// left it ignored, first writes the work kept to its new file, removes that
// temporary file, ends the other program, waits for its end and removes its
// folder, and gives the terminal back, then says on standard error where
// the work went and ends the program by that same signal, so that the
// calling shell sees it.
// Before then a signal finds nothing to clean up and its default action
// does the same, so a run that takes neither installs nothing. The handler
// runs on a stack of its own, so that a stack overflow is cleaned up after
// too, and reads only what was set before it was needed, in fixed buffers
// or in the work kept, which changes only while the ending signals are held
// back.
// Stopping and resizing belong to the terminal (terminal_io.cpp).
#pragma once

#include <signal.h>

#include <string>

#include "host/recovery_file.h"

namespace host {

// What gives the terminal back when a signal ends the program (it must be
// async-signal-safe), or nullptr while no terminal is taken.
void SetTerminalRestore(void (*restore)());

// Does what the handler does for `sig` and ends the program by it, even
// when it is ignored: the signal's default action must end the process.
void EndBySignal(int sig);

// Creates and opens a new file at `path`, for reading and writing by its
// owner only (as mkostemp does); EEXIST where a file is there. Until
// ForgetTemporaryFile, a signal that ends the program removes the file.
// Returns the descriptor, or -1 with errno set.
int CreateTemporaryFile(const std::string& path);
// The file of this descriptor has been renamed or removed.
void ForgetTemporaryFile(int fd);

// Creates a private new folder (mode 0700) whose path is `pattern` with its
// last six characters, "XXXXXX", made unique (as mkdtemp does); `pattern`
// becomes that path. Gives a descriptor of the folder, through which
// everything in it is to be made and found, or -1 with errno set. Should
// the name lead to anything but the private, empty folder of this user once
// made (another user's put in its place in a shared TMPDIR), that is
// refused with EEXIST. Until RemoveTemporaryFolder, a signal that ends the
// program removes the folder with everything in it. One such folder at a
// time.
int CreateTemporaryFolder(std::string& pattern);
// Removes that folder with everything in it, subfolders too, and closes its
// descriptor.
void RemoveTemporaryFolder();
// The process of another program that this one waits for, or -1 once it
// has ended: a signal that ends this program ends that process first
// (SIGTERM, and SIGKILL after a second) and waits for its end, so that it
// does not outlive its folder. Set while the ending signals are held back,
// from its start to before it is reaped.
void SetChildProcess(int pid);

// Keeps a copy of work for a signal that ends the program (see above);
// work without bytes keeps nothing.
void KeepWork(const KeptWork& work);
// Writes the work kept now instead, for a run that ends without having
// saved it, and keeps nothing from then on.
SavedWork SaveKeptWork();

// Holds back every signal that ends the program while it lives: one that
// comes meanwhile ends it only afterwards, once the calls in between are
// all done.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

  // The signal mask as it was before, for a program started meanwhile.
  const sigset_t& Before() const { return before_; }

 private:
  sigset_t before_;
};

}  // namespace host
