// Loaded into the real binary by the tests (LD_PRELOAD): iconv_open fails
// for want of memory, as it does where the C library cannot allocate, for
// every charset.
#include <iconv.h>

#include <cerrno>

extern "C" iconv_t iconv_open(const char*, const char*) {
  errno = ENOMEM;
  return reinterpret_cast<iconv_t>(-1);
}
