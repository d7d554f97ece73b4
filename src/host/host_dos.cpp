/*
 * Carries out DOS file calls with Linux system calls, on handles that are the host descriptors
 * themselves. A DOS name is resolved to a host path and a shell path is joined to the current
 * directory; both then meet in OpenAt or CreateAt, which enter the file in handles_. Writes to a
 * created file gather in memory until Ready sends them out ahead of a call that needs the
 * descriptor, or Commit does so before putting the file in place. A device error waits in
 * deviceError_ until TakeDeviceError fetches it.
 */
#include "host/host_dos.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <new>

#include "host/errno_codes.h"
#include "host/fd_io.h"
#include "pc/dos_date.h"

namespace host {

// DOS's standard input is this process's.
static_assert(pc::kStandardInput == STDIN_FILENO);

namespace {

// Whether both paths lead to one existing file: the same device and inode.
bool SameHostFile(const std::filesystem::path& p1, const std::filesystem::path& p2) {
  // stat follows symbolic links, so a link and its target compare equal, as do two hard links. A
  // path that cannot be examined makes the answer false.
  struct stat s1 {};
  struct stat s2 {};
  if (Uninterrupted([&] { return ::stat(p1.c_str(), &s1); }) != 0 ||
      Uninterrupted([&] { return ::stat(p2.c_str(), &s2); }) != 0) {
    return false;
  }
  return s1.st_dev == s2.st_dev && s1.st_ino == s2.st_ino;
}

std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return t;
}

}  // namespace

// EIO while writing, for example, puts kWriteFault in deviceError_ and yields kDeviceErrorReturn;
// ENOENT yields kFileNotFound and stores no device error.
int HostDos::FailWithErrno(int errnoValue, bool writing) {
  return Fail(DosCodeOfErrno(errnoValue, writing, deviceError_), errnoValue);
}

int HostDos::NotRegular(bool folder) { return Fail(pc::doserr::kAccessDenied, folder ? EISDIR : 0); }

// Fetching clears the error to -1, which means none, so one device error is not reported for two
// calls.
int HostDos::TakeDeviceError() {
  const int n = deviceError_;
  deviceError_ = -1;
  return n;
}

bool HostDos::SameFile(std::string_view name1, std::string_view name2) const {
  std::filesystem::path p1;
  std::filesystem::path p2;
  if (Resolve(name1, p1) != 0 || Resolve(name2, p2) != 0) return false;
  return SameHostFile(p1, p2);
}

bool HostDos::SamePath(const std::string& path1, const std::string& path2) const {
  // Joined to the current directory, an empty path would name that directory itself.
  if (path1.empty() || path2.empty()) return false;
  return SameHostFile(names_.currentDir() / path1, names_.currentDir() / path2);
}

bool HostDos::IsStream(const std::string& path) const {
  return !path.empty() && host::IsStream(names_.currentDir() / path);
}

void HostDos::GetDate(int& year, int& month, int& day) const {
  const std::tm t = LocalNow();
  // tm counts years from 1900 and months from 0: 95 and 0 become 1995 and 1.
  year = t.tm_year + 1900;
  month = t.tm_mon + 1;
  day = t.tm_mday;
}

void HostDos::GetTime(int& hours, int& minutes, int& seconds) const {
  const std::tm t = LocalNow();
  hours = t.tm_hour;
  minutes = t.tm_min;
  seconds = t.tm_sec;
}

int HostDos::Create(std::string_view name, int& handle) {
  std::filesystem::path target;
  if (const int err = Resolve(name, target)) return Fail(err);
  return CreateAt(target, ReplacementFile::Takes::kFiles, handle);
}

int HostDos::CreatePath(const std::string& path, int& handle) {
  if (path.empty()) return Fail(pc::doserr::kFileNotFound);
  // An absolute path replaces the current directory in this join; only a relative one is appended.
  return CreateAt(names_.currentDir() / path, ReplacementFile::Takes::kFilesAndStreams, handle);
}

int HostDos::CreateAt(const std::filesystem::path& target, ReplacementFile::Takes takes, int& handle) {
  ReplacementFile created;
  const int e = created.Open(target, takes);
  if (e == ReplacementFile::kNotRegular) return NotRegular(false);
  if (e == ReplacementFile::kLinkRefused) {
    // As the kernel refuses such a link: EACCES.
    const int code = FailWithErrno(EACCES, true);
    // Copied here because created goes away when this function returns.
    refusedLink_ = created.refusedLink();
    return code;
  }
  if (e != 0) return FailWithErrno(e, true);
  handle = handles_.Add(std::move(created));
  return 0;
}

int HostDos::WriteOut(HandleTable::Entry& entry) {
  if (entry.gathered.empty()) return 0;
  std::size_t done = 0;
  const int e = WriteAll(entry.fd, entry.gathered, done);
  // Only what went out is dropped: if 300 of 1000 bytes were written before the error, the other
  // 700 stay gathered and a later call goes on with them.
  entry.gathered.erase(0, done);
  if (e == 0) return 0;
  if (!IsDiskFull(e)) return FailWithErrno(e, true);
  // Write has already counted these bytes as written, so a full disk can no longer show as a short
  // count and needs an error code.
  return Fail(pc::doserr::kDiskFull, e);
}

int HostDos::Commit(int handle) {
  HandleTable::Entry* const entry = handles_.Find(handle);
  if (entry == nullptr || !entry->created) return Fail(pc::doserr::kInvalidHandle);
  int error = WriteOut(*entry);
  // The handle ends here whether or not the bytes went out. entry points into the table and must
  // not be used after this.
  ReplacementFile created = std::move(*handles_.Take(handle).created);
  if (error == 0) {
    if (const int e = created.Commit()) {
      error = FailWithErrno(e, true);
      placed_ = created.placed();
    }
  } else {
    created.Discard();
  }
  // Done after a failure too, since the new file may have taken its place before the error.
  names_.Forget();
  return error;
}

int HostDos::Open(std::string_view name, pc::Access access, int& handle) {
  std::filesystem::path p;
  if (const int err = Resolve(name, p)) return Fail(err);
  return OpenAt(p, access, handle);
}

int HostDos::OpenPath(const std::string& path, pc::Access access, int& handle) {
  if (path.empty()) return Fail(pc::doserr::kFileNotFound);
  return OpenAt(names_.currentDir() / path, access, handle);
}

int HostDos::OpenAt(const std::filesystem::path& p, pc::Access access, int& handle) {
  // O_NONBLOCK keeps the open from waiting should a FIFO appear after the first look; it is
  // cleared once the file proves regular. O_NOCTTY keeps a terminal from becoming the controlling
  // one.
  int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  switch (access) {
    case pc::Access::kRead: flags |= O_RDONLY; break;
    case pc::Access::kWrite: flags |= O_WRONLY; break;
    case pc::Access::kReadWrite: flags |= O_RDWR; break;
    case pc::Access::kNone: return Fail(pc::doserr::kInvalidAccess);
  }
  // Only regular files: a FIFO would wait for a writer for ever, a device
  // gives endless bytes or takes them all. Looked at before the open, which
  // a FIFO could refuse, and again on the file opened, which is the one read.
  struct stat st {};
  // A failed stat is not reported here: the open below meets the same obstacle and supplies the
  // errno value.
  if (Uninterrupted([&] { return ::stat(p.c_str(), &st); }) == 0 && !S_ISREG(st.st_mode)) {
    return NotRegular(S_ISDIR(st.st_mode));
  }
  const int fd = Uninterrupted([&] { return ::open(p.c_str(), flags); });
  if (fd < 0) return FailWithErrno(errno, access != pc::Access::kRead);
  if (Uninterrupted([&] { return ::fstat(fd, &st); }) != 0) {
    // Saved first, because close may change errno.
    const int e = errno;
    ::close(fd);
    return FailWithErrno(e, access != pc::Access::kRead);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return NotRegular(S_ISDIR(st.st_mode));
  }
  ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  handle = handles_.Add(fd);
  return 0;
}

int HostDos::OpenProgram(int& handle) {
  // The kernel's link to the running executable, which does not depend on how the program was
  // started.
  const int fd = Uninterrupted([] { return ::open("/proc/self/exe", O_RDONLY | O_CLOEXEC); });
  if (fd < 0) return FailWithErrno(errno, false);
  handle = handles_.Add(fd);
  return 0;
}

int HostDos::Close(int handle) {
  if (handles_.Find(handle) == nullptr) return Fail(pc::doserr::kInvalidHandle);
  HandleTable::Entry entry = handles_.Take(handle);
  // A created file that was never committed is not put in place.
  int e = 0;
  if (entry.created) {
    e = entry.created->Discard();
  } else if (::close(handle) != 0 && errno != EINTR) {
    // EINTR does not count as a failure: Linux has already released the descriptor by then, and a
    // second close could hit another file.
    e = errno;
  }
  return e == 0 ? 0 : FailWithErrno(e, true);
}

// Sends gathered bytes out first, so that the descriptor's position, length and time take them
// into account. orInput admits standard input, which need not be in the table: Read and Seek allow
// it, Duplicate and the stamp calls do not.
int HostDos::Ready(int handle, bool orInput) {
  if (HandleTable::Entry* const entry = handles_.Find(handle)) return WriteOut(*entry);
  return orInput && handle == pc::kStandardInput ? 0 : Fail(pc::doserr::kInvalidHandle);
}

int HostDos::Read(int handle, void* buffer, int count, int& done) {
  done = 0;
  if (const int error = Ready(handle, true)) return error;
  auto* out = static_cast<char*>(buffer);
  // One read may give less than asked, as from a pipe, so only count bytes or the end of the input
  // stops the loop. At the end, done is below count and the result is still 0. After an error,
  // done keeps what was read before it.
  while (done < count) {
    const ssize_t n = ::read(handle, out + done, static_cast<std::size_t>(count - done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return FailWithErrno(errno, false);
    }
    if (n == 0) break;
    done += static_cast<int>(n);
  }
  return 0;
}

int HostDos::Write(int handle, const void* buffer, int count, int& done) {
  done = 0;
  HandleTable::Entry* const entry = handles_.Find(handle);
  if (entry == nullptr) return Fail(pc::doserr::kInvalidHandle);
  const auto* in = static_cast<const char*>(buffer);
  // Nobody sees a created file before Commit, which writes all its bytes
  // out at once.
  if (entry->created) {
    try {
      // If memory runs out, append leaves the earlier bytes untouched and done stays 0.
      entry->gathered.append(in, static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
      return Fail(pc::doserr::kOutOfMemory);
    }
    done = count;
    return 0;
  }
  std::size_t written = 0;
  const int e = WriteAll(handle, {in, static_cast<std::size_t>(count)}, written);
  // Set before the error is looked at, so that a failing call also tells how many bytes went out.
  done = static_cast<int>(written);
  // A full disk is a short write, as DOS reports it.
  if (e == 0 || IsDiskFull(e)) return 0;
  return FailWithErrno(e, true);
}

int HostDos::Seek(int handle, std::int64_t offset, pc::SeekFrom from, std::uint64_t& position) {
  if (const int error = Ready(handle, true)) return error;
  const int whence = from == pc::SeekFrom::kStart ? SEEK_SET : from == pc::SeekFrom::kCurrent ? SEEK_CUR : SEEK_END;
  const off_t r = Uninterrupted([&] { return ::lseek(handle, offset, whence); });
  // lseek gives EINVAL for a position before the start of the file, such as offset -1 from kStart.
  if (r < 0) return errno == EINVAL ? Fail(pc::doserr::kSeekError) : FailWithErrno(errno, false);
  position = static_cast<std::uint64_t>(r);
  return 0;
}

int HostDos::Duplicate(int handle, int& copy) {
  if (const int error = Ready(handle)) return error;
  const int fd = ::fcntl(handle, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return FailWithErrno(errno, false);
  // The copy shares the file position with the original but is entered as a plain descriptor:
  // writes through it are not gathered, and closing it leaves a created file uncommitted and
  // undiscarded.
  copy = handles_.Add(fd);
  return 0;
}

int HostDos::GetStamp(int handle, pc::FileStamp& stamp) {
  if (const int error = Ready(handle)) return error;
  struct stat st {};
  if (Uninterrupted([&] { return ::fstat(handle, &st); }) != 0) return FailWithErrno(errno, false);
  std::tm t{};
  localtime_r(&st.st_mtime, &t);
  // A packed DOS date holds a limited range of years. An older or newer file gets the nearest year
  // in it, with month and day unchanged.
  const int year = std::clamp(t.tm_year + 1900, pc::kFirstDosYear, pc::kLastDosYear);
  stamp.date = pc::PackDate({year, t.tm_mon + 1, t.tm_mday});
  stamp.time = pc::PackTime({t.tm_hour, t.tm_min, t.tm_sec});
  return 0;
}

int HostDos::SetStamp(int handle, pc::FileStamp stamp) {
  // Gathered bytes must go out before the stamp is set: written afterwards, they would renew the
  // modification time.
  if (const int error = Ready(handle)) return error;
  const pc::DosDate date = pc::UnpackDate(stamp.date);
  const pc::DosTime time = pc::UnpackTime(stamp.time);
  std::tm t{};
  t.tm_year = date.year - 1900;
  t.tm_mon = date.month - 1;
  t.tm_mday = date.day;
  t.tm_hour = time.hours;
  t.tm_min = time.minutes;
  t.tm_sec = time.seconds;
  // Lets mktime work out whether daylight saving time applies on that date.
  t.tm_isdst = -1;
  const std::time_t when = std::mktime(&t);
  // A stamp that the host's time cannot hold, as mktime says it.
  if (when == static_cast<std::time_t>(-1)) return Fail(pc::doserr::kAccessDenied, EOVERFLOW);
  // The first element is the access time, left as it is; the second is the modification time, set
  // to the whole second.
  const timespec times[2] = {{0, UTIME_OMIT}, {when, 0}};
  if (Uninterrupted([&] { return ::futimens(handle, times); }) != 0) return FailWithErrno(errno, true);
  return 0;
}

}  // namespace host
