// The interactive mode: title screen and name prompt, page editor, save and
// exit questions, help page. Each screen is a function that returns the next
// step; RunInteractive runs the steps until one ends the program.
#pragma once

#include <string>
#include <string_view>

#include "comout/page_set.h"
#include "shell/console.h"
#include "window/toolkit.h"

namespace editor {

enum class Step {
  kPromptLoop,    // the name field of the title screen
  kHelpPage,
  kExitQuestion,  // returns to where exitReturn says
  kStartEditor,
  kShowPage,      // copies pages as (currentPage, previousPage) requires, draws
  kEditLine,      // edits currentLine of the page on screen
  kSaveQuestion,
  kWriteComFile,
  kEnd,           // the program ends
};

// Where the exit question goes back to on " HAYIR ".
enum class ExitReturn { kNone, kPrompt, kEditor };

// The state one interactive run shares between its screens.
struct Session {
  Session(shell::Console& console, comout::PageSet& pages, comout::WorkPage& workPage,
          std::string_view credit);

  shell::Console& console;
  platform::Pc& pc;
  window::Toolkit tk;
  comout::PageSet& pages;
  comout::WorkPage& workPage;
  std::string_view credit;

  std::string outputName;  // 1 to 8 characters without "." once accepted
  // Error result of the latest OpenWindow or FileOpen; a nonzero value makes
  // the next FileOpen do nothing.
  int fileError = 0;
  int currentPage = 1;
  int currentLine = 1;
  int previousPage = 0;  // 0 until the first page change
  ExitReturn exitReturn = ExitReturn::kNone;

  int bannerWindow = 0;
  int titleBox = 0;
  int nameWindow = 0;
  int editorWindow = 0;
  int saveQuestion = 0;
  int exitQuestion = 0;

  std::string key;  // the key that ended the latest input or question
  // Keys as the keyboard delivers them, given to WindowInput as end keys.
  std::string anyKeySet;  // all 256 byte values: any one-byte key
  std::string upKey;      // 0 and scan code 72
  std::string downKey;    // 0 and scan code 80
  std::string helpKey;    // "?"
};

// Runs the steps from `first` on until one ends the program.
void RunSteps(Session& session, Step first);

// The title screen, then the steps from the name prompt on.
void RunInteractive(shell::Console& console, comout::PageSet& pages, comout::WorkPage& workPage,
                    std::string_view credit);

}  // namespace editor
