// Loaded into the real binary by the tests (LD_PRELOAD): another user of a
// shared TMPDIR who, right after a private folder is made there, moves it
// away and puts something else at its name: a link to a folder of theirs
// (DORVEKAP_SWAP=link:FOLDER) or a folder that others may read (=open).
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

extern "C" char* mkdtemp(char* pattern) {
  using Make = char* (*)(char*);
  static const auto next = reinterpret_cast<Make>(::dlsym(RTLD_NEXT, "mkdtemp"));
  char* made = next(pattern);
  const char* swap = ::getenv("DORVEKAP_SWAP");
  if (made == nullptr || swap == nullptr) return made;
  char moved[4096];
  ::snprintf(moved, sizeof moved, "%s.moved", made);
  if (::rename(made, moved) != 0) return made;
  if (::strncmp(swap, "link:", 5) == 0) {
    ::symlink(swap + 5, made);
  } else {
    ::mkdir(made, 0755);
  }
  return made;
}
