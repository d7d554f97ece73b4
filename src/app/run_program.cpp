#include "app/run_program.h"

#include <algorithm>
#include <span>
#include <string>

#include "app/display_gate.h"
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

// The mode the first argument names; anything else is the interactive mode.
shell::Outcome RunMode(platform::Pc& pc, shell::Console& console, const shell::ArgList& args,
                       std::string_view credit, comout::PageSet& pages, comout::WorkPage& workPage) {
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
    if (pc.arguments.size() < 2) return shell::Outcome::Failed({shell::MessageForm::kRefusal, kPreviewUsage});
    return preview::PreviewProgram(pc, console, pc.arguments[1]);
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
  FinishRun(console, outcome, credit);
  return outcome;
}

void FinishRun(shell::Console& console, const shell::Outcome& outcome, std::string_view credit) {
  if (outcome.kind == shell::Outcome::Kind::kSummary) shell::CommandSummary(console, credit);
  if (outcome.kind == shell::Outcome::Kind::kFailed) shell::ShowMessage(console, outcome.message);
}

}  // namespace app
