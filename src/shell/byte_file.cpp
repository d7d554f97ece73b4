/*
 * Reads one file at a time as raw bytes through the host's file table, wrapping each operation in
 * SystemCall, whose result becomes the error out-parameter. Open and OpenProgram set the handle
 * that the other operations use, and Close gives it up.
 */
#include "shell/byte_file.h"

#include "fileio/file_table.h"

namespace shell {

using pc::SeekFrom;

using fileio::SystemCall;

ByteFile::~ByteFile() {
  int error = 0;
  Close(error);
}

void ByteFile::Open(std::string_view name, int& error) {
  Close(error);
  int handle = -1;
  error = SystemCall(files_, [&] { return files_.Open(name, pc::Access::kRead, handle); });
  // Close has left handle_ at -1, so after a failed open no file is open.
  if (error == 0) handle_ = handle;
}

void ByteFile::OpenProgram(int& error) {
  Close(error);
  int handle = -1;
  error = SystemCall(files_, [&] { return files_.OpenProgram(handle); });
  if (error == 0) handle_ = handle;
}

void ByteFile::Length(std::uint64_t& length, int& error) {
  std::uint64_t here = 0;
  error = SystemCall(files_, [&] { return files_.Seek(handle_, 0, SeekFrom::kCurrent, here); });
  // The seek to the end yields the length, and the next one returns to the offset noted first. A
  // failed seek skips those after it.
  if (error == 0) error = SystemCall(files_, [&] { return files_.Seek(handle_, 0, SeekFrom::kEnd, length); });
  std::uint64_t back = 0;
  if (error == 0) {
    error = SystemCall(files_, [&] {
      return files_.Seek(handle_, static_cast<std::int64_t>(here), SeekFrom::kStart, back);
    });
  }
}

void ByteFile::Read(std::uint8_t* buffer, int count, int& done, int& error) {
  error = SystemCall(files_, [&] { return files_.Read(handle_, buffer, count, done); });
}

void ByteFile::NextPosition(std::uint64_t& position, int& error) {
  std::uint64_t offset = 0;
  error = SystemCall(files_, [&] { return files_.Seek(handle_, 0, SeekFrom::kCurrent, offset); });
  if (error == 0) position = offset + 1;
}

void ByteFile::SetPosition(std::uint64_t position, int& error) {
  // Position 0 becomes offset -1, which DOS refuses with a seek error.
  std::uint64_t offset = 0;
  error = SystemCall(files_, [&] {
    // Position 1 gives offset 0; for position 0 the unsigned subtraction wraps and the cast makes
    // it -1.
    return files_.Seek(handle_, static_cast<std::int64_t>(position - 1), SeekFrom::kStart, offset);
  });
}

void ByteFile::Close(int& error) {
  error = 0;
  if (handle_ < 0) return;
  error = SystemCall(files_, [&] { return files_.Close(handle_); });
  // Given up even when the close fails, so a later Close, such as the destructor's, does nothing
  // and reports 0.
  handle_ = -1;
}

}  // namespace shell
