#include "fileio/FILEQ.h"

#include <limits>

namespace fileio {

void FileOpen(FileTable& table, std::string_view name, std::string_view mode, std::int16_t bufferSize,
              FileHandle& handle, int& error) {
  if (bufferSize < 0) error = code::kModeMismatch;
  if (error != 0) return;
  const auto has = [&](char letter) {
    for (const char c : mode) {
      if (c == letter || c == letter + ('a' - 'A')) return true;
    }
    return false;
  };
  // Each flag counts once: "CW" is create and write, not write twice.
  int flags = 0;
  std::uint16_t size = 0;
  if (has('R')) {
    flags |= flag::kRead;
    if (!has('W')) size = static_cast<std::uint16_t>(bufferSize);
  }
  if (has('W')) flags |= flag::kWrite;
  if (has('C')) flags |= has('R') ? flag::kCreate : flag::kCreate | flag::kWrite;
  if (has('T')) {
    flags |= flag::kText;
    // Only a file that is read is ever buffered.
    if (has('R') && !has('W') && bufferSize == 0) size = kTextBuffer;
  }
  OpenRecord(table, name, flags, size, handle, error);
  if (error == 0 && has('A')) {
    const std::int32_t length = FileLength(table, handle);
    int lengthError = FileGetError(table, handle);
    // No end to move to where 32 bits cannot hold the position after it:
    // the open fails.
    if (lengthError == 0 && length == std::numeric_limits<std::int32_t>::max()) {
      lengthError = pc::doserr::kSeekError;
    }
    if (lengthError != 0) {
      FileClose(table, handle);
      error = lengthError;
      return;
    }
    FileSeek(table, handle, length + 1);
  }
}

void FileClose(FileTable& table, FileHandle handle) {
  FileRecord* r = table.Find(handle);
  if (r == nullptr) return;
  pc::Dos& dos = table.dos;
  if (SystemCall(dos, [&] { return dos.Close(r->systemHandle); }) != 0) return;
  *r = FileRecord{};  // free, and the buffer given back
}

void FileCloseAll(FileTable& table) {
  for (FileHandle h = kMaxFiles - 1; h >= 0; --h) FileClose(table, h);
}

int FileAtEnd(FileTable& table, FileHandle handle) {
  // Unread bytes in the buffer lie before the end: no system call needed,
  // so reading a line costs none.
  if (const FileRecord* r = table.Find(handle); r != nullptr && r->bytesLeft > 0) return 0;
  // Compared as wide as the system's positions: a text of any length is
  // read to its end.
  return FileWidePosition(table, handle).value_or(1) > FileWideLength(table, handle).value_or(0) ? -1 : 0;
}

}  // namespace fileio
