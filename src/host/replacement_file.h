// A new file that is to take the place of the file at a path: written in
// that file's folder and given its name only when committed, so that the old
// file stays as it was until then.
//
// It is written unnamed (O_TMPFILE), so that nothing named is left of it
// whatever ends the program; where the file system cannot make unnamed
// files, under a short hidden name that a signal ending the program removes.
// Only a regular file is replaced. A symbolic link given as the target is
// followed: the file it leads to is replaced (or created, where it leads
// nowhere) in its own folder, and the link stays. A replaced file's owner,
// group and mode go to the new one, as far as the process may set them; a
// new file gets read and write for all, less the umask.
#pragma once

#include <filesystem>
#include <string>

namespace host {

class ReplacementFile {
 public:
  // What Open gives, besides 0 and errno values, for a target that is there
  // and is neither a regular file nor a folder (a folder is EISDIR).
  static constexpr int kNotRegular = -1;

  ReplacementFile() = default;
  ~ReplacementFile() { Discard(); }
  ReplacementFile(ReplacementFile&& other) noexcept;
  ReplacementFile& operator=(ReplacementFile&& other) noexcept;

  // Opens the file that is to replace `target`, for reading and writing;
  // one still open is discarded first. Gives 0, an errno value or
  // kNotRegular; a target that cannot be looked up (a name too long for the
  // file system, a folder that cannot be searched) is refused here, not at
  // Commit.
  int Open(const std::filesystem::path& target);

  // The descriptor it is written and read by; -1 while none is open.
  int fd() const { return fd_; }

  // Flushes the file, puts it in the target's place and flushes the folder:
  // once it gives 0, the file and its name survive a power cut. Gives 0 or
  // the errno value; it is closed either way, and nothing of it stays where
  // it failed.
  int Commit();

  // Closes it, leaving nothing of it and the target as it was. Gives 0 or
  // the errno value of the close.
  int Discard();

 private:
  // Gives the flushed file its name in place of the old file.
  int PutInPlace();
  int Close();

  int fd_ = -1;
  int folder_ = -1;   // the target's folder, open
  std::string name_;  // the target's name in that folder
  bool replaces_ = false;  // a file of that name was there when it was opened
  std::string hiddenName_;  // its hidden name in the folder, or empty while it has none
};

}  // namespace host
