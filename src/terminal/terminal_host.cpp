#include "terminal/terminal_host.h"

namespace terminal {

TerminalHost::TerminalHost(Terminal& terminal, const pc::VideoMemory& video, host::Files& files,
                           std::vector<std::string> args)
    : terminal_(terminal), video_(video), files_(files) {
  arguments = std::move(args);
}

TerminalHost::~TerminalHost() { EndOutput(); }

}  // namespace terminal
