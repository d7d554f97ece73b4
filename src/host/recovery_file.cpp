#include "host/recovery_file.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/fd_io.h"

namespace host {

namespace {

// Appends text at `at` of a buffer of `size` bytes, with a zero byte after
// it; false when it does not fit.
bool Append(char* buffer, std::size_t size, std::size_t& at, std::string_view text) {
  if (text.size() >= size - at) return false;
  std::memcpy(buffer + at, text.data(), text.size());
  at += text.size();
  buffer[at] = '\0';
  return true;
}

// ".N" for a number above 0, in a buffer of its own.
std::string_view NumberText(int number, char (&digits)[16]) {
  char* const end = digits + sizeof digits;
  char* at = end;
  do {
    *--at = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number > 0);
  *--at = '.';
  return {at, static_cast<std::size_t>(end - at)};
}

// The name of that number in the buffer; false when it does not fit.
bool Compose(char (&path)[PATH_MAX], std::string_view stem, std::string_view suffix, int number) {
  std::size_t at = 0;
  char digits[16];
  return Append(path, sizeof path, at, stem) &&
         (number == 0 || Append(path, sizeof path, at, NumberText(number, digits))) &&
         Append(path, sizeof path, at, suffix);
}

// Flushes the folder of the file at path, so that its new name survives a
// power cut too. A file system that cannot flush a folder keeps the file
// all the same.
void FlushFolder(const char* path) {
  char folder[PATH_MAX] = ".";
  if (const char* slash = std::strrchr(path, '/')) {
    const std::size_t length = slash == path ? 1 : static_cast<std::size_t>(slash - path);
    std::memcpy(folder, path, length);
    folder[length] = '\0';
  }
  const int fd = Uninterrupted([&] { return ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
  if (fd < 0) return;
  Uninterrupted([&] { return ::fsync(fd); });
  ::close(fd);
}

// The name of that number: stem + suffix, or stem + ".N" + suffix.
std::string NumberedName(std::string_view stem, std::string_view suffix, int number) {
  char digits[16];
  std::string name(stem);
  if (number > 0) name += NumberText(number, digits);
  return name += suffix;
}

}  // namespace

int WriteNumberedFile(std::string_view stem, std::string_view suffix, std::string_view bytes, int& number) {
  char path[PATH_MAX];
  for (number = 0; number < kMostNumberedFiles; ++number) {
    if (!Compose(path, stem, suffix, number)) return ENAMETOOLONG;
    const int fd = Uninterrupted([&] { return ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600); });
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return errno;
    std::size_t done = 0;
    int error = WriteAll(fd, bytes, done);
    if (error == 0 && Uninterrupted([&] { return ::fsync(fd); }) != 0) error = errno;
    ::close(fd);
    if (error != 0) {
      ::unlink(path);
      return error;
    }
    FlushFolder(path);
    return 0;
  }
  return EEXIST;
}

SavedWork WriteKeptWork(const KeptWork& work) {
  if (work.bytes.empty()) return {};
  int number = 0;
  const int error = WriteNumberedFile(work.stem, work.suffix, work.bytes, number);
  return {NumberedName(work.stem, work.suffix, error == 0 ? number : 0), error};
}

void ReportKeptWork(const KeptWork& work, int error, int number, int fd) {
  if (error != 0) {
    WriteAll(fd, work.failure);
    return;
  }
  char digits[16];
  WriteAll(fd, work.head);
  if (number > 0) WriteAll(fd, NumberText(number, digits));
  WriteAll(fd, work.tail);
}

}  // namespace host
