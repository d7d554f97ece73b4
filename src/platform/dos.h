// DOS file services over the host file system, the way DOS emulators map
// them: names are CP857 bytes with "\" or "/" between components; existing
// components match case-insensitively (an exact match wins, else the first
// case variant in byte order); a created file gets the name as given, in the
// locale's encoding on disk. Results are DOS error codes (0 = success).
//
// A device failure (write-protected medium, drive not ready, read or write
// fault) is not an error code: it is recorded as the device error number
// 0..12 that interrupt 24h would have received, answered "ignore", and the
// call returns kDeviceErrorReturn. Callers read it with TakeDeviceError().
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

namespace doserr {
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kInvalidHandle = 6;
inline constexpr int kOutOfMemory = 8;
inline constexpr int kInvalidAccess = 12;
inline constexpr int kNoMoreFiles = 18;
}  // namespace doserr

namespace deverr {
inline constexpr int kWriteProtect = 0;
inline constexpr int kNotReady = 2;
inline constexpr int kWriteFault = 10;
inline constexpr int kReadFault = 11;
inline constexpr int kGeneralFailure = 12;
}  // namespace deverr

// The code a call returns when a device error was recorded.
inline constexpr int kDeviceErrorReturn = 0x1F;

// DOS name of this program's own executable file.
inline constexpr std::string_view kProgramFileName = "DORVEKAP";

// The DOS code for a failed system call with errno value e: an error code, or
// kDeviceErrorReturn with the device error number stored in deviceError.
// writing tells a write fault from a read fault.
int TranslateErrno(int e, bool writing, int& deviceError);

enum class Access { kRead = 0, kWrite = 1, kReadWrite = 2, kNone = 3 };
enum class SeekFrom { kStart = 0, kCurrent = 1, kEnd = 2 };

// DOS packed date and time stamps.
struct FileStamp {
  std::uint16_t date = 0;  // bits 15-9 year - 1980, 8-5 month, 4-0 day
  std::uint16_t time = 0;  // bits 15-11 hours, 10-5 minutes, 4-0 seconds / 2
};

class Dos {
 public:
  // currentDir is the directory that relative names start from.
  explicit Dos(std::filesystem::path currentDir);
  Dos(Dos&&) noexcept;
  Dos& operator=(Dos&&) noexcept;
  ~Dos();  // closes every handle still open

  int Create(std::string_view name, int& handle);               // AH=3Ch
  int Open(std::string_view name, Access access, int& handle);  // AH=3Dh, not inherited
  int Close(int handle);                                        // AH=3Eh
  int Read(int handle, void* buffer, int count, int& done);     // AH=3Fh
  int Write(int handle, const void* buffer, int count, int& done);  // AH=40h
  int Seek(int handle, std::int32_t offset, SeekFrom from, std::uint32_t& position);  // AH=42h
  int Duplicate(int handle, int& copy);                         // AH=45h
  int GetStamp(int handle, FileStamp& stamp);                   // AX=5700h
  int SetStamp(int handle, FileStamp stamp);                    // AX=5701h
  // Find-first for a normal file (attribute 0): no directories, no hidden
  // (dot) files. 0 when found, else 2 or 18.
  int FindFirst(std::string_view name);                         // AH=4Eh
  // Deletes a file (AH=41h).
  int Delete(std::string_view name);

  // The host path a DOS name resolves to, or an error code (for checks such
  // as "is this the same file").
  int Resolve(std::string_view name, std::filesystem::path& hostPath) const;
  // Whether two names lead to one and the same existing file, whatever their
  // spelling, links or paths.
  bool SameFile(std::string_view name1, std::string_view name2) const;

  // The system date and time (AH=2Ah, AH=2Ch).
  void GetDate(int& year, int& month, int& day) const;
  void GetTime(int& hours, int& minutes, int& seconds) const;

  // The device error recorded since the last call of this function, or -1.
  int TakeDeviceError();

  const std::filesystem::path& currentDir() const { return currentDir_; }

 private:
  int Translate(int errnoValue, bool writing) { return TranslateErrno(errnoValue, writing, deviceError_); }
  std::filesystem::path currentDir_;
  int deviceError_ = -1;
  std::vector<int> open_;  // host descriptors handed out as handles
};

}  // namespace platform
