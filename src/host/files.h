// The files as the Linux commands reach them: the DOS services of the PC,
// on the same disk and with the same handles, and what a DOS program has
// not: paths as the host's shell gives them, the running program's own
// executable, and the host's reason for a failure. HostDos gives them; the
// tests' DOS injects device faults.
#pragma once

#include <string>

#include "pc/dos.h"

namespace host {

class Files : public pc::Dos {
 public:
  // Open and Create for a path as the host's shell gives it: the locale's
  // charset, "/" between components, names matched exactly; relative to the
  // current directory. CreatePath also opens a stream there (IsStream) to
  // be written to as it is: Commit then only closes it.
  virtual int OpenPath(const std::string& path, pc::Access access, int& handle) = 0;
  virtual int CreatePath(const std::string& path, int& handle) = 0;
  // Whether the path leads to a stream: a character device, a FIFO or a
  // socket (/dev/null, a named pipe), or the file of this process's standard
  // output or error (/dev/stdout), which is written to through it.
  virtual bool IsStream(const std::string& path) const = 0;
  // Opens the running program's own executable file for reading, wherever
  // the current directory is.
  virtual int OpenProgram(int& handle) = 0;

  // SameFile for two paths as OpenPath takes them.
  virtual bool SamePath(const std::string& path1, const std::string& path2) const = 0;

  // Right after a failed call: the host's errno value behind it (EISDIR for
  // a folder refused as a file), or 0 when the failure was none of the
  // host's (an injected device fault, a device refused as a file).
  virtual int LastSystemError() const = 0;
  // Right after a failed CreatePath: the symbolic link on the way that was
  // not followed, as Linux's protected_symlinks would not follow it, or
  // empty where the failure was another.
  virtual std::string RefusedLink() const = 0;
  // Right after a failed Commit: whether the new file had taken the old
  // one's place before the failure (its folder could not be flushed).
  virtual bool Placed() const = 0;
};

}  // namespace host
