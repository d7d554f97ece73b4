// terminfo's functions, apart from host/libraries.h: term.h defines a
// macro for every capability name (lines, columns, ...), so only the file
// that loads terminfo (libraries.cpp) and the one that asks it
// (terminfo.cpp) include this header.
#pragma once

#include <term.h>

#include "host/libraries.h"

namespace host {

struct Terminfo {
  DORVEKAP_TERMINFO_FUNCTIONS(DORVEKAP_FUNCTION_POINTER)
};

}  // namespace host
