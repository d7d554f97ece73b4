/*
 * Keeps references to the terminal and the video memory, which must outlive the host's destructor.
 */
#include "platform/terminal_host.h"

namespace platform {

TerminalHost::TerminalHost(Terminal& terminal, const VideoMemory& video, std::vector<std::string> args)
    : terminal_(terminal), video_(video) {
  arguments = std::move(args);
}

TerminalHost::~TerminalHost() { EndOutput(); }

}  // namespace platform
