// The console's byte file: one file opened for reading raw bytes, with a
// 1-based position (position 1 is the first byte), as wide as the host's. Results and DOS error
// codes (0 = success) come back through out-parameters; a device error n is
// the code 19 + n, as the file module gives it.
#pragma once

#include <cstdint>
#include <string_view>

#include "host/files.h"

namespace shell {

class ByteFile {
 public:
  explicit ByteFile(host::Files& files) : files_(files) {}
  ~ByteFile();  // closes the file if it is still open
  ByteFile(const ByteFile&) = delete;
  ByteFile& operator=(const ByteFile&) = delete;

  // Opens name for reading at position 1; a file still open is closed first.
  void Open(std::string_view name, int& error);
  // Opens the running program's own executable in the same way.
  void OpenProgram(int& error);
  // The file's length in bytes; the position stays where it was.
  void Length(std::uint64_t& length, int& error);
  // Reads up to count bytes from the position on. Near the end of the file
  // fewer bytes come back, and none at the end, without an error.
  void Read(std::uint8_t* buffer, int count, int& done, int& error);
  // The position of the next byte to be read.
  void NextPosition(std::uint64_t& position, int& error);
  void SetPosition(std::uint64_t position, int& error);
  void Close(int& error);

 private:
  host::Files& files_;
  int handle_ = -1;  // -1 while no file is open
};

}  // namespace shell
