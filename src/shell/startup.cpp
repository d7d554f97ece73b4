/*
 * Splits the command tail once, then gives the whole run to one mode, chosen by the first argument
 * alone. An argument that matches no switch leads to the display gate.
 */
#include "shell/startup.h"

#include <string>

#include "comout/convert.h"
#include "comout/page_set.h"
#include "shell/command_line.h"
#include "shell/console.h"
#include "shell/credit.h"
#include "shell/display_gate.h"
#include "shell/summary.h"
#include "viruscheck/self_check.h"

namespace shell {

void RunProgram(platform::Pc& pc) {
  ArgList args;
  const std::string credit = BuildCreditText();
  comout::PageSet pages;
  comout::WorkPage workPage;
  int argCount = 0;
  SplitCommandLine(pc.commandTail, argCount, args, 3);
  Console console(pc);

  const std::string& mode = args(1);
  // The match is exact, with or without the slash, so a longer text such as "/VX" is not this
  // switch.
  if (mode == "/V" || mode == "V") {
    return viruscheck::SelfCheck(console, credit, viruscheck::HeaderReference());
  }
  if (mode == "/C" || mode == "C") return comout::ConvertTextFile(console, args, credit);
  if (mode == "/?" || mode == "?") {
    CommandSummary(console, credit);
    return;
  }
  DisplayGate(console, pages, workPage, credit);
}

}  // namespace shell
