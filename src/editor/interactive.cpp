/*
 * Drives the interactive mode as a loop over steps: a screen function does its part and returns
 * the step to run next, until one returns kEnd. The screens share a single Session, which lives as
 * long as the run and refers to the caller's console and pages.
 */
#include "editor/interactive.h"

#include "comout/com_writer.h"
#include "editor/help_page.h"
#include "editor/page_editor.h"
#include "editor/questions.h"
#include "editor/title_screen.h"

namespace editor {

// The toolkit is built from pc, and pc from console, so these members must stay declared in that
// order.
Session::Session(shell::Console& console, comout::PageSet& pages, comout::WorkPage& workPage,
                 std::string_view credit)
    : console(console), pc(console.pc()), tk(pc), pages(pages), workPage(workPage), credit(credit),
      upKey(platform::ExtendedKey(platform::scan::kUp)),
      downKey(platform::ExtendedKey(platform::scan::kDown)),
      helpKey("?") {
  for (int b = 0; b < 256; ++b) anyKeySet += static_cast<char>(b);
}

namespace {

Step WriteProgram(Session& s) {
  const comout::WriteResult result =
      comout::WriteComFile(s.console, s.pages, s.workPage, s.outputName, s.credit, s.fileError);
  // A failed write does not end the run: SaveFailed returns the step to go on with.
  return result == comout::WriteResult::kWritten ? Step::kEnd : SaveFailed(s);
}

Step RunStep(Session& s, Step step) {
  switch (step) {
    case Step::kPromptLoop: return PromptLoop(s);
    case Step::kHelpPage: return HelpPage(s);
    case Step::kExitQuestion: return ExitQuestion(s);
    case Step::kStartEditor: return StartEditor(s);
    case Step::kShowPage: return ShowPage(s);
    case Step::kEditLine: return EditLine(s);
    case Step::kSaveQuestion: return SaveQuestion(s);
    case Step::kWriteComFile: return WriteProgram(s);
    case Step::kEnd: break;
  }
  return Step::kEnd;
}

}  // namespace

void RunSteps(Session& session, Step first) {
  // A screen returns before the next one starts, so moving between screens never deepens the call
  // stack.
  for (Step step = first; step != Step::kEnd;) step = RunStep(session, step);
}

void RunInteractive(shell::Console& console, comout::PageSet& pages, comout::WorkPage& workPage,
                    std::string_view credit) {
  Session session(console, pages, workPage, credit);
  RunSteps(session, TitleScreen(session));
}

}  // namespace editor
