#include "app/run_program.h"

#include <algorithm>
#include <span>
#include <string>

#include "app/modes.h"
#include "comout/page_set.h"
#include "platform/cp857.h"
#include "platform/host_text.h"
#include "shell/arguments.h"
#include "shell/command_line.h"
#include "shell/console.h"
#include "shell/credit.h"
#include "shell/report.h"
#include "shell/summary.h"

namespace app {

namespace {

using shell::Outcome;

// Before the name of the file a Linux command wrote.
constexpr std::string_view kWrote = "Yazıldı: "_cp;
constexpr std::string_view kOutputFailed = "Standart çıktı ya da standart hata yazılamıyor!"_cp;

// The mode the command line names, with the arguments after the first as
// the shell passed them.
Outcome RunMode(platform::Pc& pc, shell::Console& console, const shell::ArgList& args, std::string_view credit,
                comout::PageSet& pages, comout::WorkPage& workPage) {
  const Mode* mode = SelectMode(args, pc.arguments);
  if (mode == nullptr) {
    return Outcome::With(Outcome::Kind::kUsage, {shell::MessageForm::kLine, shell::UnknownOption(pc.arguments.front())})
        .Plain();
  }
  const auto operands = std::span<const std::string>(pc.arguments).subspan(std::min<std::size_t>(pc.arguments.size(), 1));
  return mode->run({pc, console, args, operands, credit, pages, workPage});
}

}  // namespace

shell::Outcome RunProgram(platform::Pc& pc) {
  const std::string credit = shell::BuildCreditText();
  comout::PageSet pages;
  comout::WorkPage workPage;
  const shell::ArgList args = shell::SplitCommandLine(pc.commandTail, 3);
  shell::Console console(pc);

  shell::Outcome outcome = RunMode(pc, console, args, credit, pages, workPage);
  FinishRun(pc, console, outcome, credit);
  // Output that did not reach its file is a failure, as the core utilities
  // count it: a full disk, a closed pipe.
  if (!pc.EndOutput()) {
    outcome = Outcome::Failed({shell::MessageForm::kLine, kOutputFailed}).Plain();
    pc.WriteError(platform::Cp857ToOutput(kOutputFailed) + "\n");
  }
  return outcome;
}

void FinishRun(platform::Pc& pc, shell::Console& console, const Outcome& outcome, std::string_view credit) {
  switch (outcome.kind) {
    case Outcome::Kind::kSummary: return shell::CommandSummary(console, credit);
    case Outcome::Kind::kText: return pc.WriteOutput(platform::Cp857ToOutput(outcome.message.text));
    case Outcome::Kind::kWrote:
      for (const std::string& warning : outcome.warnings) pc.WriteError(platform::Cp857ToOutput(warning) + "\n");
      return pc.WriteOutput(platform::Cp857ToOutput(kWrote) + outcome.written + "\n");
    case Outcome::Kind::kFailed:
    case Outcome::Kind::kUsage:
    case Outcome::Kind::kCannotRun:
      if (outcome.message.text.empty()) return;  // the mode's own screen says why
      if (outcome.plain) return pc.WriteError(platform::Cp857ToOutput(shell::MessageLine(outcome.message)) + "\n");
      shell::ShowMessage(console, outcome.message);
      return pc.ReportFailure(shell::MessageLine(outcome.message));
    case Outcome::Kind::kChanged:
    case Outcome::Kind::kInfected:
      // The screen says it; a calling script reads it too.
      if (!outcome.message.text.empty()) pc.ReportFailure(outcome.message.text);
      return;
    case Outcome::Kind::kScreen: return;
    // The other program had its own window: this run shows no screen.
    case Outcome::Kind::kRan: return pc.WriteOutput({});
  }
}

int ExitStatus(const Outcome& outcome) {
  switch (outcome.kind) {
    case Outcome::Kind::kSummary:
    case Outcome::Kind::kWrote:
    case Outcome::Kind::kScreen:
    case Outcome::Kind::kText: return 0;
    case Outcome::Kind::kFailed: return 1;
    case Outcome::Kind::kUsage:
    case Outcome::Kind::kCannotRun: return 2;
    case Outcome::Kind::kChanged: return 3;
    case Outcome::Kind::kInfected: return 4;
    case Outcome::Kind::kRan: return outcome.status;
  }
  return 1;
}

}  // namespace app
