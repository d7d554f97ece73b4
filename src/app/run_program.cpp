#include "app/run_program.h"

#include <algorithm>
#include <span>
#include <string>

#include "app/help.h"
#include "app/modes.h"
#include "comout/page_set.h"
#include "shell/arguments.h"
#include "shell/command_line.h"
#include "shell/console.h"
#include "shell/credit.h"
#include "shell/report.h"
#include "shell/summary.h"

namespace app {

namespace {

using shell::Diagnostic;
using shell::N_;
using shell::Outcome;
using OutcomeKind = Outcome::Kind;

constexpr OutcomeKind kDone[] = {OutcomeKind::kSummary, OutcomeKind::kWrote, OutcomeKind::kScreen,
                                 OutcomeKind::kText, OutcomeKind::kSent};
constexpr OutcomeKind kRefused[] = {OutcomeKind::kFailed};
constexpr OutcomeKind kNotRun[] = {OutcomeKind::kUsage, OutcomeKind::kCannotRun};
constexpr OutcomeKind kChanged[] = {OutcomeKind::kChanged};
constexpr OutcomeKind kInfected[] = {OutcomeKind::kInfected};
constexpr ExitStatusMeaning kExitStatuses[] = {
    {N_("what was asked was done"), kDone},
    {N_("a file could not be read or written, or a name or a file was refused"), kRefused},
    {N_("a usage error, or the interactive mode cannot run here, or DOSBox cannot be started"), kNotRun},
    {N_("/V: the executable changed and no known virus signature is in it"), kChanged},
    {N_("/V: a known virus signature was found"), kInfected},
};

// The mode the command line names. A Linux command's row reads its
// arguments, those after the first as the shell passed them, first.
Outcome RunMode(pc::Pc& pc, host::Host& host, shell::Console& console, const shell::ArgList& args,
                std::string_view credit, comout::PageSet& pages, comout::WorkPage& workPage) {
  const shell::Result<const Mode*> selected = SelectMode(args, host.arguments);
  if (!selected.ok()) return Outcome::Failed(selected.failure());
  const Mode& mode = *selected.value();
  shell::Arguments arguments;
  // One of the DOS program's own may draw its screens on the terminal, and
  // reads the command line as DOS splits it; a Linux command's lines never
  // need the terminal; an answer reads nothing after its word.
  if (mode.kind == Mode::Kind::kDosProgram) {
    if (const host::Library* missing = host.PrepareScreen()) return Outcome::Failed(shell::CannotLoad(*missing));
  } else if (mode.kind == Mode::Kind::kLinuxCommand) {
    const auto operands =
        std::span<const std::string>(host.arguments).subspan(std::min<std::size_t>(host.arguments.size(), 1));
    shell::Result<shell::Arguments> read = shell::ReadArguments(operands, mode.options, mode.fewest, mode.most);
    if (!read.ok()) return Outcome::Failed(std::move(read.failure()));
    arguments = std::move(read.value());
    switch (arguments.answer) {
      case shell::Arguments::Answer::kHelp: return Outcome::Text(HelpText());
      case shell::Arguments::Answer::kVersion: return Outcome::Text(std::string(VersionText()));
      case shell::Arguments::Answer::kNone: break;
    }
  }
  return mode.run({pc, host, console, args, arguments, credit, pages, workPage});
}

void WriteLine(void (host::Host::*write)(std::string_view), host::Host& host, const Diagnostic& d) {
  (host.*write)(shell::DiagnosticLine(d) + "\n");
}

// Whether the run ends with a screen of the DOS program rather than with
// lines.
bool EndsWithScreen(const Outcome& outcome) {
  switch (outcome.kind) {
    case Outcome::Kind::kSummary:
    case Outcome::Kind::kScreen:
    case Outcome::Kind::kChanged:
    case Outcome::Kind::kInfected: return true;
    case Outcome::Kind::kFailed:
    case Outcome::Kind::kUsage:
    case Outcome::Kind::kCannotRun: return !outcome.diagnostic;
    case Outcome::Kind::kWrote:
    case Outcome::Kind::kText:
    case Outcome::Kind::kSent:
    case Outcome::Kind::kRan: return false;
  }
  return false;
}

// The outcome's last screen or lines.
void FinishOutcome(host::Host& host, shell::Console& console, const Outcome& outcome, std::string_view credit) {
  switch (outcome.kind) {
    case Outcome::Kind::kSummary: return shell::CommandSummary(console, credit);
    case Outcome::Kind::kText: return host.WriteOutput(outcome.text);
    case Outcome::Kind::kWrote:
      return WriteLine(&host::Host::WriteOutput, host,
                       {.kind = Diagnostic::Kind::kResult,
                        .text = N_("Wrote: %s"),
                        .arguments = {shell::Argument::Name(outcome.written)}});
    case Outcome::Kind::kFailed:
    case Outcome::Kind::kUsage:
    case Outcome::Kind::kCannotRun:
      if (outcome.diagnostic) return WriteLine(&host::Host::WriteError, host, *outcome.diagnostic);
      if (outcome.message.text.empty()) return;  // the mode's own screen says why
      shell::ShowMessage(console, outcome.message);
      return host.ReportFailure(shell::MessageLine(outcome.message));
    case Outcome::Kind::kChanged:
    case Outcome::Kind::kInfected:
      // The screen says it; a calling script reads it too.
      if (!outcome.message.text.empty()) host.ReportFailure(outcome.message.text);
      return;
    case Outcome::Kind::kScreen: return;
    // The bytes went where they were sent, or the other program had its own
    // window: this run shows no screen.
    case Outcome::Kind::kSent:
    case Outcome::Kind::kRan: return host.ShowNoScreen();
  }
}

}  // namespace

shell::Outcome RunProgram(pc::Pc& pc, host::Host& host) {
  const std::string credit = shell::BuildCreditText();
  comout::PageSet pages;
  comout::WorkPage workPage;
  const shell::ArgList args = shell::SplitCommandLine(pc.commandTail, 3);
  shell::Console console(pc);

  shell::Outcome outcome = RunMode(pc, host, console, args, credit, pages, workPage);
  // As gzip: binary data poured onto a terminal is noise, and may set it in
  // modes of its own.
  if (outcome.kind == Outcome::Kind::kText && outcome.binary && host.OutputIsTerminal()) {
    outcome = Outcome::Failed(Diagnostic{
        .text = N_("binary data is not written to a terminal: send standard output to a file or a pipe (> FILE)")});
  }
  FinishRun(host, console, outcome, credit);
  // Output that did not reach its file is a failure, as the core utilities
  // count it and say it: a full disk, a closed pipe.
  if (const int e = host.EndOutput()) {
    outcome = Outcome::Failed(Diagnostic{.text = N_("write error"), .systemError = e});
    WriteLine(&host::Host::WriteError, host, *outcome.diagnostic);
  }
  return outcome;
}

void FinishRun(host::Host& host, shell::Console& console, const Outcome& outcome, std::string_view credit) {
  // A line on standard error takes the place of a screen: the warnings of
  // a run that shows one come after it, below it on the terminal.
  const bool screen = EndsWithScreen(outcome);
  if (!outcome.otherOutput.empty()) host.WriteError(outcome.otherOutput);
  if (!screen) {
    for (const Diagnostic& warning : outcome.warnings) WriteLine(&host::Host::WriteError, host, warning);
  }
  FinishOutcome(host, console, outcome, credit);
  if (screen && !outcome.warnings.empty()) {
    host.EndOutput();
    for (const Diagnostic& warning : outcome.warnings) WriteLine(&host::Host::WriteError, host, warning);
  }
}

std::span<const ExitStatusMeaning> ExitStatuses() { return kExitStatuses; }

int ExitStatus(const Outcome& outcome) {
  if (outcome.kind == OutcomeKind::kRan) return outcome.status;
  for (std::size_t status = 0; status < std::size(kExitStatuses); ++status) {
    if (std::ranges::find(kExitStatuses[status].kinds, outcome.kind) != kExitStatuses[status].kinds.end()) {
      return static_cast<int>(status);
    }
  }
  return 1;
}

}  // namespace app
