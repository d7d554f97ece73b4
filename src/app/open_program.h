// A generated program named on the command line, opened for the editor.
#pragma once

#include <string>

#include "comout/page_set.h"
#include "host/files.h"
#include "shell/result.h"

namespace app {

// The program's pages, where it is written back (a DOS name prefix ending
// in "/", or "" for the current directory) and the name the prompt offers
// ("" when the prompt could not take the program's own).
struct OpenedProgram {
  comout::PageSet pages;
  std::string directory;
  std::string name;
};

// Opens the generated program at path, as the shell passed it; or why not.
shell::Result<OpenedProgram> OpenProgram(host::Files& dos, const std::string& path);

}  // namespace app
