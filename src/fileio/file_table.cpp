#include "fileio/file_table.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "pc/dos_date.h"

namespace fileio {

using pc::Access;
using pc::Dos;
using pc::SeekFrom;

// A handle is just the record's index, so once a file is closed the same number can come back for
// the next file opened.
FileRecord* FileTable::Find(FileHandle handle) {
  if (handle < 0 || handle >= kMaxFiles) return nullptr;
  FileRecord& record = records[static_cast<std::size_t>(handle)];
  return record.InUse() ? &record : nullptr;
}

namespace {

Access AccessFor(int flags) {
  const bool read = (flags & flag::kRead) != 0;
  const bool write = (flags & flag::kWrite) != 0;
  if (read && write) return Access::kReadWrite;
  if (read) return Access::kRead;
  if (write) return Access::kWrite;
  return Access::kNone;
}

// Reads up to n bytes into out through the record's buffer. A text file
// drops CR LF and ends the read there; a lone CR stays as data. Gives 0 or
// the system's code; got holds the bytes delivered either way.
int BufferedRead(Dos& dos, FileRecord& r, char* out, int n, int& got) {
  // Bytes come from the buffer, which is refilled whenever it runs empty, until n are delivered, a
  // line ends or the file does. For "ab" CR LF "c" in a text file, the first call gives "ab" and
  // the next one "c". An empty line and the end of the file both give 0 with got at 0, so a caller
  // needs FileAtEnd to tell them apart.
  got = 0;
  const bool text = (r.flags & flag::kText) != 0;
  while (got < n) {
    if (r.bytesLeft == 0) {
      int count = 0;
      const int error = SystemCall(dos, [&] {
        return dos.Read(r.systemHandle, r.buffer.data(), r.bufferSize, count);
      });
      // bytesLeft is still 0 here, so after a failure the next read tries the refill again.
      if (error != 0) return error;
      r.bufferPos = 0;
      r.bytesLeft = count;
      if (count == 0) return 0;  // end of file
    }
    const char* next = r.buffer.data() + r.bufferPos;
    // The CR may have been the last byte of the previous buffer load, so the flag sits in the
    // record and the LF is looked for only once a next byte is there.
    if (text && r.pendingCr) {
      r.pendingCr = false;
      if (*next == '\n') {
        ++r.bufferPos;
        --r.bytesLeft;
        return 0;  // end of line
      }
      // Only the CR is delivered and the byte after it stays unread, since it may be a CR itself:
      // "A" CR CR "B" comes out unchanged.
      out[got++] = '\r';  // a lone CR is data; the next byte is looked at again
      continue;
    }
    if (text && *next == '\r') {
      ++r.bufferPos;
      --r.bytesLeft;
      r.pendingCr = true;
      continue;
    }
    // The bytes up to the next CR go out in one copy.
    const auto room = static_cast<std::size_t>(std::min(r.bytesLeft, n - got));
    // room is bounded by both the unread bytes and the space left in out, so neither the search
    // nor the copy can run past either. With "abc" CR in the buffer the run is 3, and the CR is
    // handled on the next pass.
    const void* cr = text ? std::memchr(next, '\r', room) : nullptr;
    const int run = static_cast<int>(cr != nullptr ? static_cast<const char*>(cr) - next : static_cast<std::ptrdiff_t>(room));
    std::memcpy(out + got, next, static_cast<std::size_t>(run));
    got += run;
    r.bufferPos += run;
    r.bytesLeft -= run;
  }
  return 0;
}

// One read that the record's mode allows: through the buffer, or straight
// from the system for an unbuffered binary file.
int ReadInto(Dos& dos, FileRecord& r, char* out, int n, int& got) {
  got = 0;
  if (r.bufferSize != 0) return BufferedRead(dos, r, out, n, got);
  // Text needs the buffer to find its line ends, so an unbuffered text file cannot be read.
  if ((r.flags & flag::kText) != 0) return code::kModeMismatch;
  return SystemCall(dos, [&] { return dos.Read(r.systemHandle, out, n, got); });
}

// Writes straight to the system. done tells how much went out, even when the result is an error.
int WriteBytes(Dos& dos, FileRecord& r, const char* bytes, int count, int& done) {
  done = 0;
  if (r.bufferSize != 0) return code::kModeMismatch;
  // On DOS a write of zero bytes sets the file's length to the current position, so an empty write
  // must not reach the system.
  if (count == 0) return 0;
  const int error = SystemCall(dos, [&] { return dos.Write(r.systemHandle, bytes, count, done); });
  if (error != 0) return error;
  // DOS reports a full disk as success with a smaller count, which becomes an error code here.
  return done < count ? code::kShortWrite : 0;
}

// The value of the leading digits of s, 0 when there are none.
int LeadingNumber(std::string_view s) {
  int value = 0;
  for (const char c : s) {
    if (c < '0' || c > '9') break;
    // The cap keeps long digit strings from overflowing: the largest value before it applies is
    // 999999.
    value = std::min(value * 10 + (c - '0'), 99999);
  }
  return value;
}

// Three numbers from a stamp text: the fixed form of `fixedLength`
// characters (fields at 1, 4 and 7, the last one `lastWidth` wide), or up to
// three digit groups, each ended by one non-digit that is skipped. A group
// that is absent or holds no digit is -1.
std::array<int, 3> StampFields(std::string_view text, std::size_t fixedLength, std::size_t lastWidth) {
  // Only the length picks the fixed form; the separators are not checked. A field without digits
  // is 0 here and not -1, so callers do not fill it in from the clock.
  if (text.size() == fixedLength) {
    return {LeadingNumber(text.substr(0, 2)), LeadingNumber(text.substr(3, 2)),
            LeadingNumber(text.substr(6, lastWidth))};
  }
  // "5--94" gives 5, -1 and 94: the second separator stands where the middle group would start, so
  // that group is empty.
  std::array<int, 3> fields{-1, -1, -1};
  std::size_t i = 0;
  for (int& field : fields) {
    if (i >= text.size()) break;
    const std::size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    if (i > start) field = LeadingNumber(text.substr(start, i - start));
    ++i;  // the separator
  }
  return fields;
}

std::string TwoDigits(int value) {
  // Only the last two digits are kept, with a leading zero where needed: 7 gives "07".
  return {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

// A date or time call: device errors are answered, but only the system's own
// result counts.
template <typename Call>
int StampCall(Dos& dos, Call call) {
  dos.TakeDeviceError();
  const int result = call();
  // Takes away a device error recorded by this call, so it is not left behind for later code to
  // find.
  dos.TakeDeviceError();
  return result;
}

// Reads the stamp, lets change() alter it and writes it back. Device errors
// are answered but only the system's result counts.
template <typename Change>
void ChangeStamp(FileTable& table, FileHandle handle, Change change) {
  FileRecord* r = table.Find(handle);
  if (r == nullptr) return;
  Dos& dos = table.dos;
  pc::FileStamp stamp;
  int error = StampCall(dos, [&] { return dos.GetStamp(r->systemHandle, stamp); });
  if (error == 0) {
    change(stamp);
    error = StampCall(dos, [&] { return dos.SetStamp(r->systemHandle, stamp); });
  }
  if (error != 0) r->lastError = error;
}

}  // namespace

void OpenRecord(FileTable& table, std::string_view name, int flags, std::uint16_t bufferSize,
                FileHandle& handle, int& error) {
  Dos& dos = table.dos;
  std::vector<char> buffer;
  if ((flags & flag::kRead) != 0 && bufferSize != 0) {
    try {
      buffer.resize(bufferSize);
    } catch (const std::bad_alloc&) {
      error = pc::doserr::kOutOfMemory;
      return;
    }
  }
  int systemHandle = -1;
  const int openError = (flags & flag::kCreate) != 0
      ? SystemCall(dos, [&] { return dos.Create(name, systemHandle); })
      : SystemCall(dos, [&] { return dos.Open(name, AccessFor(flags), systemHandle); });
  if (openError != 0) {
    error = openError;
    return;
  }
  const auto free = std::find_if(table.records.begin(), table.records.end(),
                                 [](const FileRecord& r) { return !r.InUse(); });
  if (free == table.records.end()) {
    const int closeError = SystemCall(dos, [&] { return dos.Close(systemHandle); });
    error = closeError != 0 ? closeError : pc::doserr::kTooManyOpenFiles;
    return;
  }
  FileRecord& r = *free;
  r.systemHandle = systemHandle;
  r.flags = flags;
  r.bufferSize = static_cast<std::uint16_t>(buffer.empty() ? 0 : bufferSize);
  r.buffer = std::move(buffer);
  r.bufferPos = 0;
  r.bytesLeft = 0;
  r.lastError = 0;
  r.pendingCr = false;
  handle = static_cast<FileHandle>(free - table.records.begin());
  error = 0;
}

namespace {

// The bytes a read gave, as a string; running out of memory is the read's
// failure.
std::string BytesRead(FileRecord& r, const char* bytes, int got) {
  try {
    return std::string(bytes, static_cast<std::size_t>(got));
  } catch (const std::bad_alloc&) {
    r.lastError = pc::doserr::kOutOfMemory;
    return "";
  }
}

}  // namespace

std::string FileReadLine(FileTable& table, FileHandle handle) {
  FileRecord* r = table.Find(handle);
  if (r == nullptr) return "";
  if (r->bufferSize == 0 || (r->flags & flag::kText) == 0) {
    r->lastError = code::kModeMismatch;
    return "";
  }
  char line[kMaxLine];
  int got = 0;
  // On an error the bytes already gathered for this line are dropped, though they count as
  // consumed.
  if (const int error = BufferedRead(table.dos, *r, line, kMaxLine, got); error != 0) {
    r->lastError = error;
    return "";
  }
  return BytesRead(*r, line, got);
}

int FileCommit(FileTable& table, FileHandle handle) {
  FileRecord* r = table.Find(handle);
  if (r == nullptr) return pc::doserr::kInvalidHandle;
  const int error = CommitSystemFile(table.dos, r->systemHandle);
  *r = FileRecord{};  // the handle is closed either way
  return error;
}

int CommitSystemFile(Dos& dos, int systemHandle) {
  const int error = SystemCall(dos, [&] { return dos.Commit(systemHandle); });
  return error == pc::doserr::kDiskFull ? code::kShortWrite : error;
}

int FileWriteText(FileTable& table, FileHandle handle, std::string_view text) {
  FileRecord* r = table.Find(handle);
  if (r == nullptr) return pc::doserr::kInvalidHandle;
  int done = 0;
  r->lastError = WriteBytes(table.dos, *r, text.data(), static_cast<int>(text.size()), done);
  return r->lastError;
}

int FileWriteLine(FileTable& table, FileHandle handle, std::string_view text) {
  // Text and line end are two separate writes. If the first fails, no CR LF is written; if the
  // second fails, the text is already in the file.
  if (const int error = FileWriteText(table, handle, text); error != 0) return error;
  return FileWriteText(table, handle, "\r\n");
}

int FileReadBlock(FileTable& table, FileHandle handle, std::span<char> buffer) {
  FileRecord* r = table.Find(handle);
  if (r == nullptr) return 0;
  int got = 0;
  // The system call counts in int, so a larger buffer is filled only up to that limit.
  const int count = static_cast<int>(std::min<std::size_t>(buffer.size(), 0x7FFFFFFF));
  if (const int error = ReadInto(table.dos, *r, buffer.data(), count, got); error != 0) {
    r->lastError = error;
  }
  // The count is returned even after an error, so a caller must check FileGetError to tell a
  // failure from a short read.
  return got;
}

int FileWriteBlock(FileTable& table, FileHandle handle, std::span<const char> bytes) {
  FileRecord* r = table.Find(handle);
  if (r == nullptr) return 0;
  int done = 0;
  const int count = static_cast<int>(std::min<std::size_t>(bytes.size(), 0x7FFFFFFF));
  // On a full disk the caller gets the smaller count and kShortWrite is stored.
  if (const int error = WriteBytes(table.dos, *r, bytes.data(), count, done); error != 0) {
    r->lastError = error;
  }
  return done;
}

std::string FileReadChars(FileTable& table, FileHandle handle, int n) {
  FileRecord* r = table.Find(handle);
  if (r == nullptr) return "";
  char bytes[kMaxLine];
  int got = 0;
  // A negative n counts as 0 and anything above 255 as 255, the size of the local array.
  if (const int error = ReadInto(table.dos, *r, bytes, std::clamp(n, 0, kMaxLine), got); error != 0) {
    r->lastError = error;
    return "";
  }
  return BytesRead(*r, bytes, got);
}

std::optional<std::int64_t> FileWidePosition(FileTable& table, FileHandle handle) {
  FileRecord* r = table.Find(handle);
  if (r == nullptr) return std::nullopt;
  Dos& dos = table.dos;
  std::uint64_t position = 0;
  const int error = SystemCall(dos, [&] { return dos.Seek(r->systemHandle, 0, SeekFrom::kCurrent, position); });
  if (error != 0) {
    r->lastError = error;
    return std::nullopt;
  }
  // After a refill of 512 bytes with 500 still unread, the system stands at 512 and the caller has
  // consumed 12, so the result is 512 - 500 + 1 = 13.
  return static_cast<std::int64_t>(position) - r->bytesLeft + 1;
}

std::optional<std::int64_t> FileWideLength(FileTable& table, FileHandle handle) {
  FileRecord* r = table.Find(handle);
  if (r == nullptr) return std::nullopt;
  Dos& dos = table.dos;
  const int h = r->systemHandle;
  std::uint64_t here = 0;
  std::uint64_t end = 0;
  std::uint64_t back = 0;
  int error = SystemCall(dos, [&] { return dos.Seek(h, 0, SeekFrom::kCurrent, here); });
  if (error == 0) error = SystemCall(dos, [&] { return dos.Seek(h, 0, SeekFrom::kEnd, end); });
  if (error == 0) {
    // Without the way back, the next buffer refill would read from the end of the file. The buffer
    // itself is untouched and still matches the restored position.
    error = SystemCall(dos, [&] { return dos.Seek(h, static_cast<std::int64_t>(here), SeekFrom::kStart, back); });
  }
  if (error != 0) {
    r->lastError = error;
    return std::nullopt;
  }
  return static_cast<std::int64_t>(end);
}

namespace {

// A wide position or length in the module's 32 bits, or `failed` with the
// seek error recorded where they cannot hold it.
std::int32_t Narrow(FileTable& table, FileHandle handle, std::optional<std::int64_t> wide, std::int32_t failed) {
  if (!wide) return failed;
  if (*wide > std::numeric_limits<std::int32_t>::max()) {
    FileSetError(table, handle, pc::doserr::kSeekError);
    return failed;
  }
  return static_cast<std::int32_t>(*wide);
}

}  // namespace

std::int32_t FilePosition(FileTable& table, FileHandle handle) {
  return Narrow(table, handle, FileWidePosition(table, handle), 1);
}

std::int32_t FileLength(FileTable& table, FileHandle handle) {
  return Narrow(table, handle, FileWideLength(table, handle), 0);
}

void FileSeek(FileTable& table, FileHandle handle, std::int32_t position) {
  FileRecord* r = table.Find(handle);
  if (r == nullptr) return;
  // Unread bytes belong to the old place and would otherwise be delivered first; a pending CR
  // would likewise be put before the first byte at the new one.
  r->bufferPos = 0;
  r->bytesLeft = 0;
  r->pendingCr = false;
  std::uint64_t reached = 0;
  SystemCall(table.dos, [&] {
    // Position 1 is offset 0. Widening before the subtraction keeps the lowest 32-bit value from
    // overflowing.
    return table.dos.Seek(r->systemHandle, std::int64_t{position} - 1, SeekFrom::kStart, reached);
  });
}

void FileFlush(FileTable& table, FileHandle handle) {
  FileRecord* r = table.Find(handle);
  if (r == nullptr) return;
  Dos& dos = table.dos;
  int copy = -1;
  int error = SystemCall(dos, [&] { return dos.Duplicate(r->systemHandle, copy); });
  // Closing a duplicate handle makes DOS write out the data and the directory entry, while the
  // original handle stays open and usable.
  if (error == 0) error = SystemCall(dos, [&] { return dos.Close(copy); });
  if (error != 0) r->lastError = error;
}

int FileGetError(FileTable& table, FileHandle handle) {
  const FileRecord* r = table.Find(handle);
  return r == nullptr ? pc::doserr::kInvalidHandle : r->lastError;
}

void FileSetError(FileTable& table, FileHandle handle, int code) {
  if (FileRecord* r = table.Find(handle)) r->lastError = code;
}

std::string FileGetDate(FileTable& table, FileHandle handle) {
  FileRecord* r = table.Find(handle);
  if (r == nullptr) return "";
  pc::FileStamp stamp;
  const int error = StampCall(table.dos, [&] { return table.dos.GetStamp(r->systemHandle, stamp); });
  if (error != 0) {
    r->lastError = error;
    return "";
  }
  const pc::DosDate date = pc::UnpackDate(stamp.date);
  return TwoDigits(date.month) + "-" + TwoDigits(date.day) + "-" + std::to_string(date.year);
}

std::string FileGetTime(FileTable& table, FileHandle handle) {
  FileRecord* r = table.Find(handle);
  if (r == nullptr) return "";
  pc::FileStamp stamp;
  const int error = StampCall(table.dos, [&] { return table.dos.GetStamp(r->systemHandle, stamp); });
  if (error != 0) {
    r->lastError = error;
    return "";
  }
  const pc::DosTime time = pc::UnpackTime(stamp.time);
  return TwoDigits(time.hours) + ":" + TwoDigits(time.minutes) + ":" + TwoDigits(time.seconds);
}

void FileSetDate(FileTable& table, FileHandle handle, std::string_view text) {
  std::array<int, 3> today{};
  table.dos.GetDate(today[2], today[0], today[1]);
  std::array<int, 3> f = StampFields(text, 10, 4);
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (f[i] < 0) f[i] = today[i];
  }
  const int month = f[0];
  const int day = f[1];
  const int year = f[2] < 1900 ? f[2] + 1900 : f[2];
  ChangeStamp(table, handle, [&](pc::FileStamp& stamp) { stamp.date = pc::PackDate({year, month, day}); });
}

void FileSetTime(FileTable& table, FileHandle handle, std::string_view text) {
  std::array<int, 3> now{};
  table.dos.GetTime(now[0], now[1], now[2]);
  std::array<int, 3> f = StampFields(text, 8, 2);
  for (std::size_t i = 0; i < f.size(); ++i) {
    if (f[i] < 0) f[i] = now[i];
  }
  ChangeStamp(table, handle, [&](pc::FileStamp& stamp) { stamp.time = pc::PackTime({f[0], f[1], f[2]}); });
}

}  // namespace fileio
