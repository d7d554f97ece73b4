// The state one interactive run shares between its screens: the machine and
// its window toolkit, the document and the changes made to it, the name of
// the program to make and the error shared by the window opens and the file
// opens. Each screen keeps its own state in the part named after it.
#pragma once

#include <string>
#include <string_view>

#include "comout/page_set.h"
#include "editor/changes.h"
#include "editor/page_editor.h"
#include "editor/step.h"
#include "editor/styles.h"
#include "editor/title_screen.h"
#include "pc/pc.h"
#include "window/WINPUT.h"
#include "window/toolkit.h"

namespace editor {

using pc::kDownKey;
using pc::kEnterKey;
using pc::kEscKey;
using pc::kUpKey;

struct Session {
  Session(pc::Pc& machine, comout::PageSet& document, comout::WorkPage& working, std::string_view creditText)
      : pc(machine), tk(machine), pages(document), workPage(working), credit(creditText) {}

  pc::Pc& pc;
  window::Toolkit tk;
  comout::PageSet& pages;
  comout::WorkPage& workPage;
  std::string_view credit;

  std::string outputName;  // 1 to 8 characters without "." once accepted
  // Where the program is written: "" for the current directory, or the
  // directory of a program opened from the command line, ending in "/".
  std::string outputDirectory;
  // Error result of the latest OpenWindow or FileOpen; a nonzero value makes
  // the next FileOpen do nothing.
  int fileError = 0;
  TitleWindows title;
  EditorPage editor;
  ExitReturn exitReturn = ExitReturn::kNone;
  bool saveFailed = false;  // a save failed during the run
  // Watches the keys from the start, the pages as they are then saved.
  Changes changes{*this};
};

// Opens a window as OpenWindow does, recording its error in fileError. Gives
// its handle, or kNoWindow when it could not be opened, so that nothing is
// drawn for it.
int OpenScreenWindow(Session& s, int rows, int cols, int top, int left, int bottom, int right);

// The key that ends a line input whose window could not be opened: such a
// field takes no typing and returns at once, so the keys are read here.
std::string WaitForEndKey(Session& s, const window::EndKeys& endKeys);

// Frames an open window as a box of the style: its frame, its title, the
// shadow every framed box casts, and its inside cleared in the box's text
// colours.
void FrameBox(Session& s, int handle, const style::Box& box, std::string_view title);

// The colours of what a window shows next.
void SetColors(Session& s, int handle, style::Colors colors);

}  // namespace editor
