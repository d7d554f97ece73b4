// Prints the bash completion of dorvekap, made from its table of modes: run
// when the program is built, for the package and `cmake --install`.
#include <cstdio>

#include "app/completion.h"

int main() {
  const std::string script = app::BashCompletion();
  return std::fwrite(script.data(), 1, script.size(), stdout) == script.size() && std::fflush(stdout) == 0 ? 0 : 1;
}
