// What terminfo says of the user's terminal. Only this is asked of it: the
// output is the program's own.
#pragma once

#include <optional>
#include <string_view>

namespace terminal {

// Whether TERM names no terminal that does more than print: unset, empty
// or "dumb".
inline bool IsDumbTerminal(const char* term) {
  return term == nullptr || *term == '\0' || std::string_view(term) == "dumb";
}

// Whether the terminal TERM names can place the cursor: not when TERM is
// unset, empty or "dumb", nor when its terminfo entry has no cursor
// addressing (cup). A name terminfo does not know counts as able, as every
// terminal the program meets speaks the xterm sequences. Nothing when
// terminfo's library cannot be loaded to ask it.
std::optional<bool> CanPlaceCursor(const char* term);

}  // namespace terminal
