// The host for tests: the arguments a test sets, standard output and error
// kept as text, the scripted machine's files, a terminal that is there or
// not, giving up at the size message as that machine's keys say, and work
// kept for the end written into that machine's directory.
#pragma once

#include <string>
#include <string_view>
#include <utility>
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
  int outputError = 0;                // the failed write that EndOutput reports, an errno value
  std::vector<std::string> failures;  // what ReportFailure was given
  bool terminal = true;
  bool placesCursor = true;
  bool outputIsTerminal = false;

  const host::Library* PrepareScreen() override { return nullptr; }
  host::ScreenGate OpenScreen() override {
    if (!terminal) return host::ScreenGate::kNoTerminal;
    return placesCursor ? host::ScreenGate::kOpen : host::ScreenGate::kNoCursor;
  }
  bool GaveUp() const override { return pc_.gaveUp(); }
  void WriteOutput(std::string_view bytes) override { text += bytes; }
  bool OutputIsTerminal() const override { return outputIsTerminal; }
  void WriteError(std::string_view bytes) override { errors += bytes; }
  void ShowNoScreen() override {}  // the end of output here writes no screen anyway
  void ReportFailure(std::string_view line) override { failures.emplace_back(line); }
  int EndOutput() override { return outputError; }
  host::Files& files() override { return pc_.disk; }
  void KeepWork(const host::KeptWork& work) override { kept = work; }
  // As the real host writes it into the current directory: a relative name
  // is the machine's directory's, and so is the path given back.
  host::SavedWork SaveWork() override {
    host::KeptWork work = std::exchange(kept, {});
    const bool relative = !work.stem.starts_with('/');
    const std::string dir = pc_.directory().string() + "/";
    if (relative) work.stem.insert(0, dir);
    host::SavedWork saved = host::WriteKeptWork(work);
    if (relative && saved.path.starts_with(dir)) saved.path.erase(0, dir.size());
    return saved;
  }

  host::KeptWork kept;  // what KeepWork was given last, until SaveWork

 private:
  ScriptedPc& pc_;
};

}  // namespace support
