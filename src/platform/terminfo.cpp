/*
 * Asks terminfo whether a terminal can move its cursor; a terminal it cannot look up counts as
 * able.
 */
#include "platform/terminfo.h"

#include <term.h>
#include <unistd.h>

#include <cstring>

namespace platform {

bool CanPlaceCursor(const char* term) {
  if (term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0) return false;
  int found = 0;
  if (::setupterm(term, STDOUT_FILENO, &found) != 0) return true;  // not in terminfo
  const char* cup = ::tigetstr("cup");
  // tigetstr gives null for an absent capability and -1 for a non-string one.
  const bool able = cup != nullptr && cup != reinterpret_cast<char*>(-1);
  ::del_curterm(cur_term);
  return able;
}

}  // namespace platform
