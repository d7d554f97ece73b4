// Loaded into the real binary by the tests (LD_PRELOAD): the first flush of
// a file runs the stack out, as a runaway recursion would, so that a test
// sees what the program does after a crash for want of stack. No core file
// is written.
#include <sys/resource.h>

namespace {

volatile bool g_deeper = true;

// Each call keeps a frame of its own until the stack is gone.
long Down(long depth) {
  volatile char frame[256];
  frame[0] = static_cast<char>(depth);
  return g_deeper ? Down(depth + 1) + frame[0] : depth;
}

__attribute__((constructor)) void NoCoreFile() {
  const rlimit none{0, 0};
  ::setrlimit(RLIMIT_CORE, &none);
}

}  // namespace

extern "C" int fsync(int) { return static_cast<int>(Down(0)); }
