/*
 * Ties the host interface to one terminal and passes kept work on to the host functions.
 */
#include "terminal/terminal_host.h"

#include "host/signals.h"

namespace terminal {

TerminalHost::TerminalHost(Terminal& terminal, const pc::VideoMemory& video, host::Files& files,
                           std::vector<std::string> args)
    : terminal_(terminal), video_(video), files_(files) {
  arguments = std::move(args);
}

// A repeat after EndOutput writes nothing, as Terminal::End acts once; the terminal and video
// memory must outlive this object.
TerminalHost::~TerminalHost() { EndOutput(); }

void TerminalHost::KeepWork(const host::KeptWork& work) { host::KeepWork(work); }

host::SavedWork TerminalHost::SaveWork() { return host::SaveKeptWork(); }

}  // namespace terminal
