/*
 * Loops over write until the whole view is out; on failure, done still counts the bytes already
 * written.
 */
#include "host/fd_io.h"

#include <unistd.h>

#include <cerrno>

namespace host {

int WriteAll(int fd, std::string_view bytes, std::size_t& done) {
  done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

}  // namespace host
