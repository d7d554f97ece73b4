// The host for tests: the arguments a test sets, standard output and error
// kept as text, the scripted machine's files, a terminal that is there or
// not, and giving up at the size message as that machine's keys say.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"
#include "support/scripted_pc.h"

namespace support {

class ScriptedHost : public host::Host {
 public:
  // The machine whose files these are and whose keys tell when the user
  // gives up.
  explicit ScriptedHost(ScriptedPc& pc) : pc_(pc) {}

  std::string text;                   // what WriteOutput wrote
  std::string errors;                 // what WriteError wrote
  bool outputFails = false;           // EndOutput reports a failed write
  std::vector<std::string> failures;  // what ReportFailure was given
  bool terminal = true;
  bool placesCursor = true;

  const host::Library* PrepareScreen() override { return nullptr; }
  host::ScreenGate OpenScreen() override {
    if (!terminal) return host::ScreenGate::kNoTerminal;
    return placesCursor ? host::ScreenGate::kOpen : host::ScreenGate::kNoCursor;
  }
  bool GaveUp() const override { return pc_.gaveUp(); }
  void WriteOutput(std::string_view bytes) override { text += bytes; }
  void WriteError(std::string_view bytes) override { errors += bytes; }
  void ShowNoScreen() override {}  // the end of output here writes no screen anyway
  void ReportFailure(std::string_view line) override { failures.emplace_back(line); }
  bool EndOutput() override { return !outputFails; }
  host::Files& files() override { return pc_.disk; }

 private:
  ScriptedPc& pc_;
};

}  // namespace support
