#include "app/run_program.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>

#include "app/display_gate.h"
#include "app/help.h"
#include "comout/convert.h"
#include "comout/page_set.h"
#include "comout/program_file.h"
#include "comout/unicode_text.h"
#include "editor/title_screen.h"
#include "picture/font.h"
#include "picture/picture_command.h"
#include "picture/web_page.h"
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

// When path names a generated program: its four pages into the document
// (page 1 in the working page, where the editor starts), its directory as a
// DOS name prefix, and its base name when the prompt can take it.
void OpenProgram(platform::Dos& dos, const std::string& path, comout::PageSet& pages, comout::WorkPage& workPage,
                 std::string& directory, std::string& name) {
  comout::ComImage image{};
  if (comout::ReadProgram(dos, path, image)) return;
  for (int p = 1; p <= comout::kPageCount; ++p) {
    for (int i = 1; i <= comout::kLinesPerPage; ++i) {
      std::string_view line = comout::ProgramLine(image, p, i);
      line = line.substr(0, line.find_last_not_of(' ') + 1);
      pages.Page(p).Line(i) = line;
    }
  }
  for (int i = 1; i <= comout::kLinesPerPage; ++i) workPage.Line(i) = pages.Page(1).Line(i);
  const std::size_t slash = path.rfind('/');
  directory = platform::LocaleToCp857(path.substr(0, slash == std::string::npos ? 0 : slash + 1));
  const std::string file = platform::LocaleToCp857(path.substr(slash == std::string::npos ? 0 : slash + 1));
  const std::string base = file.substr(0, file.find('.'));
  if (editor::NameAccepted(base) && base.size() <= 8) name = base;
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
  if (mode == "/P" || mode == "P") {
    return picture::WritePicture(pc.dos(), paths, platform::LocaleCharset(), picture::kFontPath);
  }
  if (mode == "/H" || mode == "H") {
    return picture::WriteWebPage(pc.dos(), paths, platform::LocaleCharset(), picture::kFontPath);
  }
  if (mode == "/G" || mode == "G") {
    // The path as the shell passed it: any case, blanks kept.
    if (pc.arguments.size() < 2) return Outcome::Failed({MessageForm::kRefusal, kPreviewUsage});
    return preview::PreviewProgram(pc, pc.arguments[1]);
  }
  if (mode == "/?" || mode == "?") return shell::Outcome::Summary();
  // A generated program as the only argument opens in the editor, to be
  // mended and written back where it came from.
  std::string directory;
  std::string name;
  if (pc.arguments.size() == 1) OpenProgram(pc.dos(), pc.arguments[0], pages, workPage, directory, name);
  return DisplayGate(pc, console, pages, workPage, credit, std::move(directory), std::move(name));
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
