// The DOS handles that HostDos hands out: each is the host descriptor of the
// file it opened, and stays open until it is closed or, for a created file,
// committed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/replacement_file.h"

namespace host {

class HandleTable {
 public:
  // What one handle stands for.
  struct Entry {
    int fd = -1;
    // A created file not yet committed: the file it is written as, and what
    // was written to it that is not yet out on the disk.
    std::optional<ReplacementFile> created;
    std::string gathered;
  };

  HandleTable() = default;
  ~HandleTable();  // closes every handle still open, discarding created files
  HandleTable(const HandleTable&) = delete;
  HandleTable& operator=(const HandleTable&) = delete;

  // Hands out an open descriptor, or a created file, as a handle: the
  // descriptor itself, which is given.
  int Add(int fd);
  int Add(ReplacementFile created);

  // The entry of an open handle, or nullptr.
  Entry* Find(int handle);

  // Takes an open handle out of the table: its descriptor, or its created
  // file, is the caller's to close or to commit.
  Entry Take(int handle);

 private:
  std::vector<Entry> entries_;
};

}  // namespace host
