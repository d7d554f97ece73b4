// terminfo's functions, apart from platform/libraries.h: term.h defines a
// macro for every capability name, which only the file that asks terminfo
// may see.
#pragma once

#include <term.h>

#include "platform/libraries.h"

namespace platform {

struct Terminfo {
  DORVEKAP_TERMINFO_FUNCTIONS(DORVEKAP_FUNCTION_POINTER)
};

}  // namespace platform
