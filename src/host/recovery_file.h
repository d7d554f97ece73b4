// Work that must outlive the run that made it, such as typed pages not
// saved: written to a new file, never over one that exists, and flushed to
// the disk with its folder. The writing itself is async-signal-safe (open,
// write, fsync, close), so that the handler of a signal that ends the
// program can do it (signals.h keeps the work for it).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace host {

// What is kept: the file's bytes, its name and the lines that tell where
// it went, made beforehand because a signal handler can make none.
struct KeptWork {
  // The file is stem + suffix, or where that exists stem + ".1" + suffix,
  // then ".2", and so on: the first name that nothing has.
  std::string stem = {};
  std::string suffix = {};
  // The line for standard error that names the file: head, the ".N" of the
  // name where it has one, tail (with its line end).
  std::string head = {};
  std::string tail = {};
  // The line when it could not be written (with its line end).
  std::string failure = {};
  std::string bytes = {};  // empty while nothing is kept
};

// How the writing of kept work went.
struct SavedWork {
  std::string path;  // the file written or, on failure, the first name tried; "" when nothing was kept
  int error = 0;     // the errno value of the failure, or 0
};

// The most files of one stem in a folder: a name is sought no further.
inline constexpr int kMostNumberedFiles = 10000;

// Writes bytes to the first new file of stem and suffix (see KeptWork;
// mode 0600, as it may hold what others are not to read), flushes it and
// then its folder. A file that could not be written whole is removed.
// Gives 0 with the number of the name taken (0 for the name without one),
// or the errno value. Async-signal-safe.
int WriteNumberedFile(std::string_view stem, std::string_view suffix, std::string_view bytes, int& number);

// Writes the work to its new file (nothing when it keeps no bytes).
SavedWork WriteKeptWork(const KeptWork& work);

// Writes to fd the line that tells where the work went, as
// WriteNumberedFile gave `error` and `number`, or that it could not be
// written. Async-signal-safe.
void ReportKeptWork(const KeptWork& work, int error, int number, int fd);

}  // namespace host
