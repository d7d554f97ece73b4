// Writing to a file descriptor until every byte is out.
#pragma once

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

}  // namespace host
