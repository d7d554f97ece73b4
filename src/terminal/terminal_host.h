// The real host: the arguments of this process, its standard output and
// error, the files of the host file system, and the user's terminal as the
// gate in front of a screen.
#pragma once

#include <string>
#include <vector>

#include "host/host.h"
#include "pc/pc.h"
#include "terminal/terminal.h"

namespace terminal {

class TerminalHost : public host::Host {
 public:
  // video is the memory of the machine whose last screen ends the output;
  // files are the ones that machine's DOS reaches too.
  TerminalHost(Terminal& terminal, const pc::VideoMemory& video, host::Files& files, std::vector<std::string> args);
  // Ends the output if the run has not.
  ~TerminalHost() override;

  const host::Library* PrepareScreen() override { return terminal_.Prepare(); }
  host::ScreenGate OpenScreen() override { return terminal_.OpenScreen(); }
  bool GaveUp() const override { return terminal_.GaveUp(); }
  void WriteOutput(std::string_view bytes) override { terminal_.WriteOutput(bytes); }
  bool OutputIsTerminal() const override { return terminal_.ToTerminal(); }
  void WriteError(std::string_view bytes) override { terminal_.WriteError(bytes); }
  void ShowNoScreen() override { terminal_.ShowNoScreen(); }
  void ReportFailure(std::string_view line) override { terminal_.ReportFailure(line); }
  int EndOutput() override { return terminal_.End(video_); }
  host::Files& files() override { return files_; }
  void KeepWork(const host::KeptWork& work) override;
  host::SavedWork SaveWork() override;

 private:
  Terminal& terminal_;
  const pc::VideoMemory& video_;
  host::Files& files_;
};

}  // namespace terminal
