// A new file that is to take the place of the file at a path: written in
// that file's folder and given its name only when committed, so that the old
// file stays as it was until then.
//
// It is written unnamed (O_TMPFILE), so that nothing named is left of it
// whatever ends the program; where the file system cannot make unnamed
// files, under a short hidden name that a signal ending the program removes.
// A writer holds its file locked (flock) from its start: a hidden name that
// a writer killed by SIGKILL left (between its link and its rename, or while
// it wrote without unnamed files) is the only one that nobody holds, and the
// next Open in that folder removes it, since the kernel lets a lock go
// however the process ends.
//
// Only a regular file is replaced. Where Open is told so, a stream at the
// target is written to as it is: a character device, a FIFO or a socket
// (/dev/null, a named pipe), and the file of this process's standard output
// or error (/dev/stdout), which is written to through that descriptor. A
// symbolic link given as the target is followed: the file it leads to is
// replaced (or created, where it leads nowhere) in its own folder, and the
// link stays; a link of /proc (/dev/stdout leads to /proc/self/fd/1) leads
// to the file the kernel finds there. Each link of the chain is
// followed only where Linux's protected_symlinks would follow it for this
// process, whatever the machine's setting: in a sticky folder that all may
// write to (/tmp), only a link of the effective user's or of the folder's
// owner's. (The folders on the way to a name are the kernel's to look up.)
// A replaced file's owner, group and mode go to the new one, as far as the
// process may set them; a new file gets read and write for all, less the
// umask.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace host {

// Whether path leads to a stream, which a ReplacementFile that takes
// streams writes to as it is: a character device, a FIFO, a socket, or the
// file of this process's standard output or error.
bool IsStream(const std::filesystem::path& path);

class ReplacementFile {
 public:
  // What Open gives, besides 0 and errno values: for a target that is there
  // and is neither a regular file nor a folder (a folder is EISDIR), nor a
  // stream that it takes; and for a symbolic link on the way that is not
  // followed (refusedLink() names it).
  static constexpr int kNotRegular = -1;
  static constexpr int kLinkRefused = -2;

  // What a target may be besides a regular file.
  enum class Takes : std::uint8_t { kFiles, kFilesAndStreams };

  ReplacementFile() = default;
  ~ReplacementFile() { Discard(); }
  ReplacementFile(ReplacementFile&& other) noexcept;
  ReplacementFile& operator=(ReplacementFile&& other) noexcept;

  // Opens the file that is to replace `target`, for reading and writing, or
  // a stream at `target` for writing, where `takes` allows it; one still
  // open is discarded first. Gives 0, an errno value, kNotRegular or
  // kLinkRefused; a target that cannot be looked up (a name too long for
  // the file system, a folder that cannot be searched) is refused here, not
  // at Commit.
  int Open(const std::filesystem::path& target, Takes takes = Takes::kFiles);

  // The descriptor it is written and read by; -1 while none is open.
  int fd() const { return fd_; }

  // Flushes the file, puts it in the target's place and flushes the folder:
  // once it gives 0, the file and its name survive a power cut. Gives 0 or
  // the errno value; it is closed either way, and nothing of it stays where
  // it failed before placed() became true. A stream is only closed.
  int Commit();

  // Closes it, leaving nothing of it and the target as it was. Gives 0 or
  // the errno value of the close.
  int Discard();

  // Whether the last Commit put the file in the target's place, also where
  // the folder's flush failed after that.
  bool placed() const { return placed_; }
  // The symbolic link that the last Open refused to follow (kLinkRefused),
  // or empty.
  const std::filesystem::path& refusedLink() const { return refusedLink_; }

 private:
  // Gives the flushed file its name in place of the old file.
  int PutInPlace();
  int Close();

  int fd_ = -1;
  int folder_ = -1;   // the target's folder, open; -1 for a stream
  std::string name_;  // the target's name in that folder
  bool replaces_ = false;  // a file of that name was there when it was opened
  std::string hiddenName_;  // its hidden name in the folder, or empty while it has none
  bool placed_ = false;
  std::filesystem::path refusedLink_;
};

}  // namespace host
