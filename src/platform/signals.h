// The signals that end the program, for the whole process. Each catchable
// signal whose default action ends the process, unless the caller left it
// ignored, first removes the temporary files being written, ends another
// program this one waits for and removes that program's folder, and gives
// the terminal back, then ends the program by that same signal, so that the
// calling shell sees it. What the handler reads is set before it is needed,
// in fixed buffers. Stopping and resizing belong to the terminal
// (terminal_io.cpp).
#pragma once

#include <string>

namespace platform {

// Installs the handler for every such signal. Once per process, before any
// file is written.
void CatchEndingSignals();

// What gives the terminal back when a signal ends the program (it must be
// async-signal-safe), or nullptr while no terminal is taken.
void SetTerminalRestore(void (*restore)());

// Does what the handler does for `sig` and ends the program by it, even
// when it is ignored: the signal's default action must end the process.
void EndBySignal(int sig);

// Creates and opens a new file whose path is `pattern` with its last six
// characters, "XXXXXX", made unique (as mkostemp does); `pattern` becomes
// that path. Until ForgetTemporaryFile, a signal that ends the program
// removes the file. Returns the descriptor, or -1 with errno set.
int CreateTemporaryFile(std::string& pattern);
// The file of this descriptor has been renamed or removed.
void ForgetTemporaryFile(int fd);

// Creates a private new folder (mode 0700) whose path is `pattern` with its
// last six characters, "XXXXXX", made unique (as mkdtemp does); `pattern`
// becomes that path. Until ForgetTemporaryFolder, a signal that ends the
// program removes the folder and the files in it. One such folder at a
// time. False with errno set when it could not be made.
bool CreateTemporaryFolder(std::string& pattern);
// The folder has been removed.
void ForgetTemporaryFolder();
// The process of another program that this one waits for, or -1 once it
// has ended: a signal that ends this program ends that process first
// (SIGTERM), so that it does not outlive its folder. Set while the ending
// signals are blocked, from its start to before it is reaped.
void SetChildProcess(int pid);

}  // namespace platform
