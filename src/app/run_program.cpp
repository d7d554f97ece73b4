#include "app/run_program.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>

#include "app/display_gate.h"
#include "app/help.h"
#include "comout/convert.h"
#include "comout/page_set.h"
#include "comout/unicode_text.h"
#include "platform/host_text.h"
#include "preview/preview.h"
#include "shell/command_line.h"
#include "shell/console.h"
#include "shell/credit.h"
#include "shell/report.h"
#include "shell/summary.h"
#include "viruscheck/self_check.h"

namespace app {

namespace {

constexpr std::string_view kPreviewUsage = "Komut:  DORVEKAP /G Program.COM";

using shell::MessageForm;
using shell::Outcome;

// The options of a Linux command line, as the shell passed them: help, the
// version, or a usage error for an option there is not.
std::optional<Outcome> RunOption(const platform::Pc& pc) {
  if (pc.arguments.empty()) return std::nullopt;
  const std::string& first = pc.arguments[0];
  if (first == "-h" || first == "--help") return Outcome::With(Outcome::Kind::kText, {MessageForm::kLine, HelpText()});
  if (first == "--version") return Outcome::With(Outcome::Kind::kText, {MessageForm::kLine, VersionText()});
  if (first.starts_with("--")) return Outcome::With(Outcome::Kind::kUsage, {MessageForm::kLine, UnknownOption(first)});
  return std::nullopt;
}

// The mode the first argument names; anything else is the interactive mode.
Outcome RunMode(platform::Pc& pc, shell::Console& console, const shell::ArgList& args, std::string_view credit,
                comout::PageSet& pages, comout::WorkPage& workPage) {
  if (std::optional<Outcome> option = RunOption(pc)) return std::move(*option);
  const std::string& mode = args(1);
  if (mode == "/V" || mode == "V") {
    return viruscheck::SelfCheck(console, pc.dos(), credit, viruscheck::HeaderReference());
  }
  if (mode == "/C" || mode == "C") return comout::ConvertTextFile(console, pc.dos(), args, credit);
  // The arguments after the mode, as the shell passed them.
  const auto paths = std::span<const std::string>(pc.arguments).subspan(std::min<std::size_t>(pc.arguments.size(), 1));
  if (mode == "/U" || mode == "U") return comout::ConvertUnicodeText(pc.dos(), paths, platform::LocaleCharset(), credit);
  if (mode == "/X" || mode == "X") return comout::ExtractUnicodeText(pc.dos(), paths, platform::LocaleCharset());
  if (mode == "/G" || mode == "G") {
    // The path as the shell passed it: any case, blanks kept.
    if (pc.arguments.size() < 2) return Outcome::Failed({MessageForm::kRefusal, kPreviewUsage});
    return preview::PreviewProgram(pc, pc.arguments[1]);
  }
  if (mode == "/?" || mode == "?") return shell::Outcome::Summary();
  return DisplayGate(pc, console, pages, workPage, credit);
}

}  // namespace

shell::Outcome RunProgram(platform::Pc& pc) {
  shell::ArgList args;
  const std::string credit = shell::BuildCreditText();
  comout::PageSet pages;
  comout::WorkPage workPage;
  int argCount = 0;
  shell::SplitCommandLine(pc.commandTail, argCount, args, 3);
  shell::Console console(pc);

  shell::Outcome outcome = RunMode(pc, console, args, credit, pages, workPage);
  FinishRun(pc, console, outcome, credit);
  return outcome;
}

void FinishRun(platform::Pc& pc, shell::Console& console, const Outcome& outcome, std::string_view credit) {
  switch (outcome.kind) {
    case Outcome::Kind::kSummary: return shell::CommandSummary(console, credit);
    case Outcome::Kind::kText: return pc.WriteText(outcome.message.text);
    case Outcome::Kind::kFailed:
    case Outcome::Kind::kUsage:
    case Outcome::Kind::kCannotRun:
      if (outcome.message.text.empty()) return;  // the mode's own screen says why
      shell::ShowMessage(console, outcome.message);
      return pc.ReportFailure(shell::MessageLine(outcome.message));
    case Outcome::Kind::kScreen:
    case Outcome::Kind::kChanged:
    case Outcome::Kind::kInfected: return;
  }
}

int ExitStatus(const Outcome& outcome) {
  switch (outcome.kind) {
    case Outcome::Kind::kSummary:
    case Outcome::Kind::kScreen:
    case Outcome::Kind::kText: return 0;
    case Outcome::Kind::kFailed: return 1;
    case Outcome::Kind::kUsage:
    case Outcome::Kind::kCannotRun: return 2;
    case Outcome::Kind::kChanged: return 3;
    case Outcome::Kind::kInfected: return 4;
  }
  return 1;
}

}  // namespace app
