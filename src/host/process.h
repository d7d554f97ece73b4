// Another program run on files made for it: a private folder under TMPDIR
// holds them, the program starts in that folder with its arguments as they
// are (no shell reads them), and the folder goes with its files once the
// program has ended, or when a signal ends this one first.
#pragma once

#include <string>
#include <vector>

namespace host {

// A file for the folder: a name without "/", and its bytes.
struct FolderFile {
  std::string name;
  std::string bytes;
};

// How a run went.
struct ProcessRun {
  enum class Failure { kNone, kFolder, kStart, kWait };
  Failure failure = Failure::kNone;
  int error = 0;         // errno of a failure: the folder not made, the program not started or not waited for
  std::string folder;    // the folder's path, or the pattern it was to follow
  int status = 0;        // the program's exit status, or 128 + the signal that ended it
  std::string output;    // what it wrote on standard output and error, up to its last 64 KiB
};

// Makes a private folder under TMPDIR (or /tmp) holding `files`, starts
// `program` (a path, or a name looked up on PATH) with `args` after it and
// that folder as its working directory, waits for its end and removes the
// folder. The program inherits standard input, and this program's
// environment with `settings` ("NAME=value") in place of the variables of
// their names; what it writes on standard output and error is kept for the
// caller. It ends when this program ends, even by SIGKILL. The folder is
// made and used through a descriptor, so that no path is looked up in
// TMPDIR once it is made.
ProcessRun RunInPrivateFolder(const std::string& program, const std::vector<std::string>& args,
                              const std::vector<std::string>& settings, const std::vector<FolderFile>& files);

}  // namespace host
