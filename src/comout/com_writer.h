// Writes the document typed in the editor as a generated program.
#pragma once

#include <string_view>

#include "comout/page_set.h"
#include "pc/dos.h"
#include "shell/outcome.h"

namespace comout {

// Copies the working page over page 4 and writes the program to
// baseName.COM, replacing a file of that name once every byte is written.
// windowError is the run's shared error as the save question's window left
// it: when it is nonzero no file is opened. After any failure the old file
// stays as it was. Gives the summary outcome with the name written, or the
// failure with its DOS code.
shell::Outcome WriteComFile(pc::Dos& dos, PageSet& pages, const WorkPage& workPage,
                            std::string_view baseName, std::string_view credit, int windowError);

}  // namespace comout
