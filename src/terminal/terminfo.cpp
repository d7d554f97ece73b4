/*
 * Asks the terminfo library, loaded at run time, whether the terminal has a cursor-addressing
 * sequence.
 */
#include "terminal/terminfo.h"

#include <unistd.h>

#include "host/terminfo_functions.h"

namespace terminal {

std::optional<bool> CanPlaceCursor(const char* term) {
  if (IsDumbTerminal(term)) return false;
  const host::Terminfo* terminfo = host::LoadTerminfo();
  if (terminfo == nullptr) return std::nullopt;
  int found = 0;
  // With found passed in, setupterm returns an error instead of ending the program.
  if (terminfo->setupterm(term, STDOUT_FILENO, &found) != 0) return true;  // not in terminfo
  const char* cup = terminfo->tigetstr("cup");
  const bool able = cup != nullptr && cup != reinterpret_cast<char*>(-1);
  terminfo->del_curterm(terminfo->set_curterm(nullptr));
  return able;
}

}  // namespace terminal
