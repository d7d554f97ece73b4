// DOS file services over the host file system: DOS names as DiskNames
// finds them on disk, a created file written as a ReplacementFile, the
// handles kept in a HandleTable, system errors as their DOS codes
// (errno_codes.h). Only system errors become device errors. A created
// file's hidden name begins with a dot, which no DOS name reaches.
//
// DOS's handle 0 is this process's standard input.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "host/disk_names.h"
#include "host/files.h"
#include "host/handle_table.h"

namespace host {

class HostDos final : public Files {
 public:
  // currentDir is the directory that relative names start from.
  explicit HostDos(std::filesystem::path currentDir) : names_(std::move(currentDir)) {}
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
  bool IsStream(const std::string& path) const override;
  void GetDate(int& year, int& month, int& day) const override;
  void GetTime(int& hours, int& minutes, int& seconds) const override;
  int TakeDeviceError() override;
  int LastSystemError() const override { return systemError_; }
  std::string RefusedLink() const override { return refusedLink_; }
  bool Placed() const override { return placed_; }

  // The host path a DOS name resolves to, or an error code.
  int Resolve(std::string_view name, std::filesystem::path& hostPath) const {
    return names_.Resolve(name, hostPath);
  }

 private:
  int CreateAt(const std::filesystem::path& target, ReplacementFile::Takes takes, int& handle);
  int OpenAt(const std::filesystem::path& path, pc::Access access, int& handle);
  // The calls that read or look at an open file start here: 0 once the
  // handle is found open (or is standard input, where `orInput` allows it)
  // and what was written to it is out on the disk, else the failure.
  int Ready(int handle, bool orInput = false);
  // Writes out what was gathered for a created file, so that every call but
  // Write finds the file as written. kDiskFull when the disk is full.
  int WriteOut(HandleTable::Entry& entry);
  // Every failure goes through here: its DOS code, and the host's errno
  // value behind it (0 where no system call failed), for LastSystemError
  // until the next failure.
  int Fail(int code, int systemError = 0) {
    systemError_ = systemError;
    refusedLink_.clear();
    placed_ = false;
    return code;
  }
  // The failure of a system call with that errno value.
  int FailWithErrno(int errnoValue, bool writing);
  // A file that is no regular one, refused with kAccessDenied; a folder's
  // reason is EISDIR.
  int NotRegular(bool folder);

  DiskNames names_;
  HandleTable handles_;
  int deviceError_ = -1;
  int systemError_ = 0;
  std::string refusedLink_;  // for RefusedLink, as the last failure left it
  bool placed_ = false;      // for Placed, as the last failure left it
};

}  // namespace host
