/*
 * Queues keys on a scripted PC, then runs the interactive mode until it finishes or the script
 * ends, leaving the screen to be examined.
 */
#include "interactive_fixture.h"

#include "app/interactive.h"
#include "app/run_program.h"
#include "shell/credit.h"

namespace editor::testing {

Interactive::Interactive() : pc(dir.path()), console(pc), credit(shell::BuildCreditText()) {
  pc.idlePollLimit = 10;
}

void Interactive::Press(std::initializer_list<std::string> keys) {
  for (const std::string& key : keys) pc.Press(key);
}

void Interactive::PressTimes(const std::string& key, int times) {
  for (int i = 0; i < times; ++i) pc.Press(key);
}

bool Interactive::Run() {
  try {
    // Not assigned when the script ends first: outcome keeps its old value and FinishRun is
    // skipped.
    outcome = app::RunInteractive(pc, host, pages, workPage, credit);
  } catch (const support::ScriptEnded&) {
    return false;
  }
  app::FinishRun(host, console, outcome, credit);
  return true;
}

int Interactive::ShownPage() const {
  const std::string top = Row(1);
  const std::size_t at = top.find(". SAYFA ");
  // Reads one digit, so "3. SAYFA " gives 3; 0 means no page number was found.
  return at == std::string::npos || at == 0 ? 0 : top[at - 1] - '0';
}

}  // namespace editor::testing
