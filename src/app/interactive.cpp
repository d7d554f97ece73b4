#include "app/interactive.h"

#include "app/kept_pages.h"
#include "comout/com_writer.h"
#include "editor/help_page.h"
#include "editor/page_editor.h"
#include "editor/questions.h"
#include "editor/title_screen.h"
#include "host/host_text.h"

namespace app {

using editor::Step;

Step RunStep(editor::Session& s, Step step) {
  switch (step) {
    case Step::kPromptLoop: return editor::PromptLoop(s);
    case Step::kHelpPage: return editor::HelpPage(s);
    case Step::kExitQuestion: return editor::ExitQuestion(s);
    case Step::kStartEditor: return editor::StartEditor(s);
    case Step::kShowPage: return editor::ShowPage(s);
    case Step::kEditLine: return editor::EditLine(s);
    case Step::kSaveQuestion: return editor::SaveQuestion(s);
    case Step::kWriteComFile: {
      // Directory and name are simply joined, so "OUT/" and "DEMO" give "OUT/DEMO"; RunSteps adds
      // ".COM" for its report.
      const shell::Outcome written =
          comout::WriteComFile(s.pc.dos(), s.pages, s.workPage, s.outputDirectory + s.outputName, s.credit, s.fileError);
      // A failed save does not end the loop: SaveFailed gives the step to go on with, and the
      // session keeps its pages.
      return written.kind == shell::Outcome::Kind::kFailed ? editor::SaveFailed(s, written.message) : Step::kWritten;
    }
    // RunSteps stops at these two before calling RunStep; for another caller they come back
    // unchanged.
    case Step::kWritten:
    case Step::kLeave: break;
  }
  return step;
}

shell::Outcome RunSteps(editor::Session& s, host::Host& host, Step first) {
  KeptPages kept(s, host);
  Step step = first;
  while (step != Step::kWritten && step != Step::kLeave) {
    // Given up at the size message: the keys read as Esc, which never
    // writes or leaves, and the run ends here, the message on the screen
    // and the pages not saved written beside the program.
    if (host.GaveUp()) return kept.End(shell::Outcome::Screen(shell::Outcome::Kind::kCannotRun), true);
    step = RunStep(s, step);
  }
  if (step == Step::kWritten) s.changes.Saved();
  // Left after a save that failed, the pages not saved are written beside
  // the program; left otherwise, the user chose to leave them. The name
  // written, as the host has it.
  return kept.End(shell::Outcome::Summary(step == Step::kWritten
                                              ? host::Cp857ToOutput(s.outputDirectory + s.outputName + ".COM")
                                              : ""),
                  s.saveFailed);
}

shell::Outcome RunInteractive(pc::Pc& pc, host::Host& host, comout::PageSet& pages,
                              comout::WorkPage& workPage,
                              std::string_view credit, std::string directory, std::string name) {
  editor::Session session(pc, pages, workPage, credit);
  session.outputDirectory = std::move(directory);
  session.outputName = std::move(name);
  return RunSteps(session, host, editor::TitleScreen(session));
}

}  // namespace app
