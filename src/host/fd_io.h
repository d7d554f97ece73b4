// Writing to a file descriptor until every byte is out, and system calls
// made again when a signal's handler interrupts them.
#pragma once

#include <cerrno>
#include <cstddef>
#include <string_view>

namespace host {

// Writes every byte to fd, going on after a partial or interrupted write.
// Gives 0, or the errno value that stopped it; done tells how many went out.
// Async-signal-safe.
int WriteAll(int fd, std::string_view bytes, std::size_t& done);

// WriteAll for a caller that needs only to know whether everything went out
// (errno tells why not).
inline bool WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  return WriteAll(fd, bytes, done) == 0;
}

// Makes a system call (a call that gives -1 with errno set on failure) again
// for as long as it fails with EINTR, as one that a signal's handler
// interrupted: gives what the last call gave. Async-signal-safe where the
// call is.
template <typename Call>
auto Uninterrupted(Call call) {
  for (;;) {
    const auto result = call();
    if (result != -1 || errno != EINTR) return result;
  }
}

}  // namespace host
