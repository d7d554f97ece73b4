// The /C mode: a text file streamed into a generated program, row by row,
// without the editor.
#pragma once

#include <string>
#include <string_view>

#include "pc/dos.h"
#include "shell/command_line.h"
#include "shell/console.h"
#include "shell/outcome.h"

namespace comout {

// Converts the text file named by args(2) into the program named by args(3)
// (or after the input), showing progress on the console. Gives the summary
// outcome with the name written, or the refusal or failure that stopped it.
// The output replaces a file of its name only once every byte is written.
shell::Outcome ConvertTextFile(shell::Console& console, pc::Dos& dos, const shell::ArgList& args,
                               std::string_view credit);

// The output name for an input name and the optional name given after it:
// the given name (".COM" added when its last component has no dot), else
// the input name up to the first dot of its last component followed by
// ".COM".
std::string DeriveOutputName(std::string_view input, std::string_view given);

}  // namespace comout
