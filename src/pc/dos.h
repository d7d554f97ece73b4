// The DOS file services: DOS error codes and device errors, and the
// interface through which the program reaches files. Results are DOS error
// codes (0 = success).
//
// A device failure (write-protected medium, drive not ready, read or write
// fault) is not an error code: it is recorded as the device error number
// 0..12 that interrupt 24h would have received, answered "ignore", and the
// call returns kDeviceErrorReturn. Callers read it with TakeDeviceError().
#pragma once

#include <cstdint>
#include <string_view>

namespace pc {

namespace doserr {
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kInvalidHandle = 6;
inline constexpr int kOutOfMemory = 8;
inline constexpr int kInvalidAccess = 12;
// A seek error (the extended error of device error 6): a position before
// the file's start, or one that a 32-bit position of the file module
// cannot hold.
inline constexpr int kSeekError = 0x19;
// Insufficient disk space (an extended error of DOS 4): the disk filled up
// before a created file was written out at Commit.
inline constexpr int kDiskFull = 0x27;
}  // namespace doserr

namespace deverr {
inline constexpr int kWriteProtect = 0;
inline constexpr int kNotReady = 2;
inline constexpr int kWriteFault = 10;
inline constexpr int kReadFault = 11;
inline constexpr int kGeneralFailure = 12;
}  // namespace deverr

// The error code of device error n: 19 + n, DOS's extended errors 19
// (write-protected) to 31 (general failure). The file module gives it.
inline constexpr int kDeviceErrorBase = 19;

// The code a call returns when a device error was recorded.
inline constexpr int kDeviceErrorReturn = kDeviceErrorBase + deverr::kGeneralFailure;

// DOS's handle 0, open from the start: the program's standard input. Read
// and Seek take it (a pipe or a terminal cannot be sought); it is never
// closed.
inline constexpr int kStandardInput = 0;

enum class Access { kRead = 0, kWrite = 1, kReadWrite = 2, kNone = 3 };
enum class SeekFrom { kStart = 0, kCurrent = 1, kEnd = 2 };

// DOS packed date and time stamps (dos_date.h makes and reads them).
struct FileStamp {
  std::uint16_t date = 0;  // bits 15-9 year - 1980, 8-5 month, 4-0 day
  std::uint16_t time = 0;  // bits 15-11 hours, 10-5 minutes, 4-0 seconds / 2
};

// The DOS file services the program uses, in the machine's current
// directory: what a DOS program could call. HostDos gives them over the host
// file system; the tests' DOS injects device faults. The Linux commands reach
// the same files by paths too, through the host.
class Dos {
 public:
  virtual ~Dos() = default;

  // Creates the file that is to replace the file `name` (AH=3Ch): a new,
  // empty file, which takes that file's place only when Commit is called.
  // Closing it without Commit removes it and leaves the old file as it was.
  // Only a regular file is replaced. A symbolic link is followed: the file
  // it leads to is replaced (or created, where it leads nowhere) in its own
  // folder, and the link stays. A replaced file's owner, group and mode go
  // to the new one, as far as the process may set them.
  virtual int Create(std::string_view name, int& handle) = 0;
  // Writes a created file out to the disk and puts it in the place of the
  // file it replaces, for good: once it succeeds, the file and its name
  // survive a power cut. The handle is closed either way. A created file's
  // bytes may wait for it: a full disk met then is doserr::kDiskFull.
  virtual int Commit(int handle) = 0;
  // Opens an existing regular file (AH=3Dh, not inherited); anything else
  // (a directory, a device, a FIFO, a socket) is refused with 5.
  virtual int Open(std::string_view name, Access access, int& handle) = 0;
  virtual int Close(int handle) = 0;                                         // AH=3Eh
  // AH=3Fh: fewer bytes than count only at the end of the file or input.
  virtual int Read(int handle, void* buffer, int count, int& done) = 0;
  virtual int Write(int handle, const void* buffer, int count, int& done) = 0;  // AH=40h
  // AH=42h, with offsets and positions as wide as the host's.
  virtual int Seek(int handle, std::int64_t offset, SeekFrom from, std::uint64_t& position) = 0;
  virtual int Duplicate(int handle, int& copy) = 0;                          // AH=45h
  virtual int GetStamp(int handle, FileStamp& stamp) = 0;                    // AX=5700h
  virtual int SetStamp(int handle, FileStamp stamp) = 0;                     // AX=5701h

  // Whether two names lead to one and the same existing file, whatever their
  // spelling, links or paths.
  virtual bool SameFile(std::string_view name1, std::string_view name2) const = 0;

  // The system date and time (AH=2Ah, AH=2Ch).
  virtual void GetDate(int& year, int& month, int& day) const = 0;
  virtual void GetTime(int& hours, int& minutes, int& seconds) const = 0;

  // The device error recorded since the last call of this function, or -1.
  virtual int TakeDeviceError() = 0;
};

}  // namespace pc
