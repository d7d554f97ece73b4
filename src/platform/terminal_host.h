// The real host: the arguments of this process, its standard output and
// error, and the user's terminal as the gate in front of a screen.
#pragma once

#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/pc.h"
#include "platform/terminal.h"

namespace platform {

class TerminalHost : public Host {
 public:
  // video is the memory of the machine whose last screen ends the output.
  TerminalHost(Terminal& terminal, const VideoMemory& video, std::vector<std::string> args);
  // Ends the output if the run has not.
  ~TerminalHost() override;

  const Library* PrepareScreen() override { return terminal_.Prepare(); }
  ScreenGate OpenScreen() override { return terminal_.OpenScreen(); }
  bool GaveUp() const override { return terminal_.GaveUp(); }
  void WriteOutput(std::string_view bytes) override { terminal_.WriteOutput(bytes); }
  void WriteError(std::string_view bytes) override { terminal_.WriteError(bytes); }
  void ShowNoScreen() override { terminal_.ShowNoScreen(); }
  void ReportFailure(std::string_view line) override { terminal_.ReportFailure(line); }
  bool EndOutput() override { return terminal_.End(video_); }

 private:
  Terminal& terminal_;
  const VideoMemory& video_;
};

}  // namespace platform
