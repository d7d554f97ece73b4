// The steps of the interactive mode: each screen is a function that returns
// the next step, and the app runs them one after the other.
#pragma once

namespace editor {

enum class Step {
  kPromptLoop,    // the name field of the title screen
  kHelpPage,
  kExitQuestion,  // goes back to where the session's exitReturn says
  kStartEditor,
  kShowPage,      // draws the page on screen
  kEditLine,      // edits the current line of the page on screen
  kSaveQuestion,
  kWriteComFile,  // the program is written; on failure SaveFailed follows
  kWritten,       // the program is written: the command summary ends the run
  kLeave,         // the user leaves for DOS: the command summary ends the run
};

// Where the exit question goes back to on " HAYIR ".
enum class ExitReturn { kNone, kPrompt, kEditor };

}  // namespace editor
