// The bash completion of the program's commands, made from the table of
// modes when the program is built (src/bash_completion.cpp), so that it
// offers what the program takes.
#pragma once

#include <string>

namespace app {

// The script: a function _dorvekap, for `complete -F`, that offers the
// switches and words at the first word, then the options of the command
// chosen and their values (the numbers a number may be, the charsets iconv
// knows, files for a name), and else the files the command reads, by their
// extension in any case, and folders. It needs nothing but bash.
std::string BashCompletion();

}  // namespace app
