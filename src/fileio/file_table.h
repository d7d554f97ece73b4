// The file layer: a table of 50 open-file records over the DOS handles, with
// a read buffer per file, text-line reading, unbuffered writing, positions,
// lengths, date and time stamps and one integer error code per file.
//
// Operations that fail on an open file store their code as that file's last
// error; an invalid handle gives 6 and changes no record. Every system call
// runs with the device-error handler in place: a device error n becomes the
// code 19 + n.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pc/dos.h"

namespace fileio {

// Index 0..49 of an open file's record.
using FileHandle = int;

inline constexpr int kMaxFiles = 50;
inline constexpr int kMaxLine = 255;            // longest piece FileReadLine gives
inline constexpr std::uint16_t kTextBuffer = 512;  // "RT" with buffer size 0

// The module's own error codes; every other is a DOS code (pc::doserr),
// which it gives as the system does, and for its own causes too: no free
// record is too many open files, a handle outside the table or of a free
// record an invalid handle.
namespace code {
inline constexpr int kModeMismatch = 1;  // also: negative buffer size
// The system wrote fewer bytes than asked (disk full). It is the number DOS
// gives for insufficient memory: a code 8 means either.
inline constexpr int kShortWrite = pc::doserr::kOutOfMemory;
}  // namespace code

// Mode flags of a record.
namespace flag {
inline constexpr int kRead = 1;
inline constexpr int kWrite = 2;
inline constexpr int kCreate = 4;
inline constexpr int kText = 8;
}  // namespace flag

struct FileRecord {
  int systemHandle = -1;  // -1 marks a free record
  int flags = 0;
  std::uint16_t bufferSize = 0;  // 0 = unbuffered
  std::vector<char> buffer;
  int bufferPos = 0;  // next unread byte
  int bytesLeft = 0;  // unread bytes in the buffer
  int lastError = 0;
  bool pendingCr = false;  // a text read has just consumed a CR

  bool InUse() const { return systemHandle != -1; }
};

class FileTable {
 public:
  explicit FileTable(pc::Dos& services) : dos(services) {}
  FileTable(const FileTable&) = delete;
  FileTable& operator=(const FileTable&) = delete;

  // The record of an open file, or nullptr for an invalid handle.
  FileRecord* Find(FileHandle handle);

  pc::Dos& dos;
  std::array<FileRecord, kMaxFiles> records;
};

// Runs one system call with the module's device-error handler in place: a
// device error n recorded meanwhile makes the call fail with 19 + n,
// whatever it returned.
template <typename Call>
int SystemCall(pc::Dos& dos, Call call) {
  dos.TakeDeviceError();
  const int result = call();
  const int deviceError = dos.TakeDeviceError();
  return deviceError >= 0 ? pc::kDeviceErrorBase + deviceError : result;
}

// Opens or creates a file with the given mode flags and read-buffer size and
// puts it in the lowest free record. Sets handle on success and error always;
// a failure leaves the table unchanged.
void OpenRecord(FileTable& table, std::string_view name, int flags, std::uint16_t bufferSize,
                FileHandle& handle, int& error);

// The next line of a buffered text file (0 to 255 bytes; a longer line comes
// in pieces of 255). "" at the end of the file, or on failure.
std::string FileReadLine(FileTable& table, FileHandle handle);
// Puts a file opened with "C" in the place of the file of its name, now
// that every byte is written, and frees its record. A created file closed
// without it is removed, and the file of its name stays as it was.
int FileCommit(FileTable& table, FileHandle handle);
// Dos::Commit of a created file's system handle, with the device-error
// handler in place. A full disk met as the bytes go out is the short write
// it would have been had they gone out when written.
int CommitSystemFile(pc::Dos& dos, int systemHandle);

// Writes text with one system call; refused (1) for a buffered file. The
// code is also stored as the file's last error.
int FileWriteText(FileTable& table, FileHandle handle, std::string_view text);
// Writes text and CR LF; an empty text still ends a line.
int FileWriteLine(FileTable& table, FileHandle handle, std::string_view text);

// Up to buffer.size() bytes, through the read buffer when the file has one
// (a text file stops at a line end); an unbuffered text file is refused.
// Gives the number of bytes read.
int FileReadBlock(FileTable& table, FileHandle handle, std::span<char> buffer);
// Writes the bytes directly; a buffered file is refused. Gives the number of
// bytes written.
int FileWriteBlock(FileTable& table, FileHandle handle, std::span<const char> bytes);
// Like FileReadBlock for up to n (at most 255) bytes; "" on failure.
std::string FileReadChars(FileTable& table, FileHandle handle, int n);

// 1-based position of the next byte to be consumed; 1 on failure.
std::int32_t FilePosition(FileTable& table, FileHandle handle);
// Length of the file in bytes, leaving the position as it was; 0 on failure.
std::int32_t FileLength(FileTable& table, FileHandle handle);
// The same as wide as the system's positions, nullopt on failure. Past the
// 32 bits of the two above, those fail with pc::doserr::kSeekError.
std::optional<std::int64_t> FileWidePosition(FileTable& table, FileHandle handle);
std::optional<std::int64_t> FileWideLength(FileTable& table, FileHandle handle);
// Empties the read buffer and moves to a 1-based position. Failures are not
// recorded.
void FileSeek(FileTable& table, FileHandle handle, std::int32_t position);
// Makes the system write out the file's data and directory entry.
void FileFlush(FileTable& table, FileHandle handle);

int FileGetError(FileTable& table, FileHandle handle);
void FileSetError(FileTable& table, FileHandle handle, int code);

// Date stamp as "MM-DD-YYYY" and time stamp as "HH:MM:SS"; "" on failure.
std::string FileGetDate(FileTable& table, FileHandle handle);
std::string FileGetTime(FileTable& table, FileHandle handle);
// Sets the date from "MM-DD-YYYY" or up to three digit groups (month, day,
// year; missing ones from today; a year below 1900 gets 1900 added). The
// time stamp stays.
void FileSetDate(FileTable& table, FileHandle handle, std::string_view text);
// Sets the time from "HH:MM:SS" or up to three digit groups (missing ones
// from the current time). The date stamp stays.
void FileSetTime(FileTable& table, FileHandle handle, std::string_view text);

}  // namespace fileio
