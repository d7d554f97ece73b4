// DOS file services over the host file system, the way DOS emulators map
// them: names are CP857 bytes with "\\" or "/" between components; existing
// components match case-insensitively (an exact match wins, else the first
// case variant in byte order); a created file gets the name as given, in the
// locale's encoding on disk. Only system errors become device errors.
//
// A created file is written unnamed in its target's folder (O_TMPFILE), so
// that nothing named is left of it whatever ends the program, and is given
// its name only when committed; where the file system cannot make unnamed
// files, it is written under a short hidden name that a signal ending the
// program removes. Committed, it is flushed, put in place and the folder
// flushed after it.
//
// DOS's handle 0 is this process's standard input.
//
// An exact spelling is looked up by itself; only a name not found so is
// sought among the entries of its folder, and each folder is read once and
// again only after it changed, however many names a run looks up in it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/files.h"

namespace host {

// The DOS code for a failed system call with errno value e: an error code, or
// kDeviceErrorReturn with the device error number stored in deviceError.
// writing tells a write fault from a read fault.
int TranslateErrno(int e, bool writing, int& deviceError);


class HostDos final : public Files {
 public:
  // currentDir is the directory that relative names start from.
  explicit HostDos(std::filesystem::path currentDir);
  ~HostDos() override;  // closes every handle still open, removing created files
  HostDos(const HostDos&) = delete;
  HostDos& operator=(const HostDos&) = delete;

  int Create(std::string_view name, int& handle) override;
  int CreatePath(const std::string& path, int& handle) override;
  int Commit(int handle) override;
  int Open(std::string_view name, pc::Access access, int& handle) override;
  int OpenPath(const std::string& path, pc::Access access, int& handle) override;
  int OpenProgram(int& handle) override;  // /proc/self/exe
  int Close(int handle) override;
  int Read(int handle, void* buffer, int count, int& done) override;
  int Write(int handle, const void* buffer, int count, int& done) override;
  int Seek(int handle, std::int64_t offset, pc::SeekFrom from, std::uint64_t& position) override;
  int Duplicate(int handle, int& copy) override;
  int GetStamp(int handle, pc::FileStamp& stamp) override;
  int SetStamp(int handle, pc::FileStamp stamp) override;
  bool SameFile(std::string_view name1, std::string_view name2) const override;
  bool SamePath(const std::string& path1, const std::string& path2) const override;
  void GetDate(int& year, int& month, int& day) const override;
  void GetTime(int& hours, int& minutes, int& seconds) const override;
  int TakeDeviceError() override;
  int LastSystemError() const override { return systemError_; }

  // The host path a DOS name resolves to, or an error code.
  int Resolve(std::string_view name, std::filesystem::path& hostPath) const;

 private:
  // A folder's device, inode and modification time.
  struct FolderStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t seconds = 0;
    std::int64_t nanoseconds = 0;
    friend bool operator==(const FolderStamp&, const FolderStamp&) = default;
  };
  // The entry of dir that a CP857 component names: the exact spelling when
  // it exists, else the first case variant in byte order.
  std::optional<std::string> MatchEntry(const std::filesystem::path& dir, std::string_view component) const;
  // The names in dir, each followed by a zero byte; null when it cannot be
  // read.
  const std::string* Entries(const std::filesystem::path& dir) const;
  int CreateAt(const std::filesystem::path& given, int& handle);
  int OpenAt(const std::filesystem::path& path, pc::Access access, int& handle);
  // Every failure goes through here: its DOS code, and the host's errno
  // value behind it (0 where no system call failed), for LastSystemError
  // until the next failure.
  int Fail(int code, int systemError = 0) {
    systemError_ = systemError;
    return code;
  }
  int Translate(int errnoValue, bool writing) {
    return Fail(TranslateErrno(errnoValue, writing, deviceError_), errnoValue);
  }
  // A file that is no regular one, refused with kAccessDenied; a folder's
  // reason is EISDIR.
  int NotRegular(bool folder);
  std::filesystem::path currentDir_;
  int deviceError_ = -1;
  int systemError_ = 0;
  std::vector<int> open_;  // host descriptors handed out as handles
  // A created file not yet committed: the folder it is written in, open,
  // and the name in that folder of the file it is to replace.
  struct Created {
    int handle = -1;
    int folder = -1;
    std::string name;
    bool replaces = false;  // a file of that name was there at its creation
    // Its hidden name in the folder (and its path, for the signal handler),
    // or empty while it has none.
    std::string hiddenName;
    std::string hiddenPath;
    std::string gathered;  // written, not yet out on the disk
  };
  std::vector<Created> created_;
  std::vector<Created>::iterator FindCreated(int handle);
  // Gives a committed file, flushed, its name in place of the old file.
  int Place(const Created& c);
  // Removes what a created file left that is not to stay.
  static void Discard(const Created& c);
  // Writes out what was gathered for a created file, so that every call
  // but Write finds the file as written. kDiskFull when the disk is full.
  int WriteOut(int handle);
  // The folders read so far, each with its stamp as it was read.
  struct Listing {
    FolderStamp stamp;
    std::string names;
  };
  mutable std::vector<Listing> listings_;
};

}  // namespace host
