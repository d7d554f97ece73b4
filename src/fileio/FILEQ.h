// The FILEQ layer: opening by mode letters, closing and the end-of-file
// test, over the file table.
#pragma once

#include <cstdint>
#include <string_view>

#include "fileio/file_table.h"

namespace fileio {

// Opens name by the mode letters (any case, each counted once, others
// ignored): R read, W write, C create or empty (implies W without R), T text,
// A move to the end after opening (where the length fails, or 32 bits
// cannot hold the position after the end, the file is closed again and the
// open fails with that code, the seek error). A file read without W is
// buffered: with bufferSize bytes, or 512 for "RT" with 0. Does nothing
// when error is already nonzero; otherwise sets error (0 = success) and, on
// success, handle.
void FileOpen(FileTable& table, std::string_view name, std::string_view mode, std::int16_t bufferSize,
              FileHandle& handle, int& error);

// Closes the file and frees its record; a failed close keeps the record.
void FileClose(FileTable& table, FileHandle handle);
// Closes every open file, from record 49 down to 0.
void FileCloseAll(FileTable& table);
// -1 when every byte of the file has been consumed, else 0.
int FileAtEnd(FileTable& table, FileHandle handle);

}  // namespace fileio
