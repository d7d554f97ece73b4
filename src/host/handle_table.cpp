/*
 * Holds the open handles in a vector that Find searches by descriptor. Whoever takes an entry out
 * must end its file; the destructor ends the rest.
 */
#include "host/handle_table.h"

#include <unistd.h>

#include <algorithm>
#include <utility>

namespace host {

HandleTable::~HandleTable() {
  for (Entry& e : entries_) {
    if (!e.created) ::close(e.fd);
  }
}

int HandleTable::Add(int fd) {
  entries_.push_back({fd, std::nullopt, {}});
  return fd;
}

int HandleTable::Add(ReplacementFile created) {
  const int fd = created.fd();
  entries_.push_back({fd, std::move(created), {}});
  return fd;
}

HandleTable::Entry* HandleTable::Find(int handle) {
  const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.fd == handle; });
  return it == entries_.end() ? nullptr : &*it;
}

// The handle must be open, as Find's result goes unchecked. Erasing invalidates entry pointers
// obtained earlier.
HandleTable::Entry HandleTable::Take(int handle) {
  Entry* const found = Find(handle);
  Entry entry = std::move(*found);
  entries_.erase(entries_.begin() + (found - entries_.data()));
  return entry;
}

}  // namespace host
