#include "host/host_dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <ctime>
#include <new>
#include <optional>

#include "host/fd_io.h"
#include "host/host_text.h"
#include "host/signals.h"
#include "pc/cp857.h"
#include "pc/dos_names.h"

namespace host {

// DOS's standard input is this process's.
static_assert(pc::kStandardInput == STDIN_FILENO);

namespace {

// Whether a name on disk is a case variant of the DOS name whose bytes fold
// to `folded`: each of its characters, decoded in place, has a CP857 byte (a
// name that CP857 cannot spell whole is no variant of a DOS name), and those
// bytes fold to `folded`.
bool FoldsTo(CharsetDecoder& decoder, std::string_view host, std::string_view folded) {
  for (const char f : folded) {
    if (host.empty()) return false;
    const pc::Utf8Decoded d = decoder.Decode(host);
    if (d.status != pc::Utf8Status::kOk) return false;
    const int b = d.code < 0x80 ? static_cast<int>(d.code) : pc::Cp857FromUnicode(d.code);
    if (b <= 0 || pc::Cp857Fold(static_cast<std::uint8_t>(b)) != static_cast<std::uint8_t>(f)) return false;
    host.remove_prefix(d.length);
  }
  return host.empty();
}

std::vector<std::string_view> SplitName(std::string_view name) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= name.size(); ++i) {
    if (i == name.size() || pc::kDosSeparators.find(name[i]) != std::string_view::npos) {
      parts.push_back(name.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

bool IsDirectory(const std::filesystem::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

const std::string* HostDos::Entries(const std::filesystem::path& dir) const {
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0) return nullptr;
  const FolderStamp stamp{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                          st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
  auto listing = std::find_if(listings_.begin(), listings_.end(), [&](const Listing& l) {
    return l.stamp.device == stamp.device && l.stamp.inode == stamp.inode;
  });
  if (listing != listings_.end() && listing->stamp == stamp) return &listing->names;
  // Stamped before it is read: a change while it is read makes the next
  // lookup read it again.
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return nullptr;
  std::string names;
  while (const dirent* e = readdir(d)) {
    names += e->d_name;
    names += '\0';
  }
  closedir(d);
  if (listing == listings_.end()) listing = listings_.insert(listings_.end(), Listing{});
  listing->stamp = stamp;
  listing->names = std::move(names);
  return &listing->names;
}

std::optional<std::string> HostDos::MatchEntry(const std::filesystem::path& dir, std::string_view component) const {
  // No name on disk holds a zero byte; looked up, it would cut the path short.
  const std::optional<std::string> exact = Cp857ToLocale(component);
  struct stat st {};
  if (exact && exact->find('\0') == std::string::npos && ::lstat((dir / *exact).c_str(), &st) == 0) return exact;
  const std::string* names = Entries(dir);
  if (names == nullptr) return std::nullopt;
  std::string folded(component);
  for (char& c : folded) c = static_cast<char>(pc::Cp857Fold(static_cast<std::uint8_t>(c)));
  CharsetDecoder decoder(LocaleCharset());
  std::optional<std::string_view> best;
  for (std::size_t at = 0; at < names->size();) {
    const std::size_t end = names->find('\0', at);
    const std::string_view host(names->data() + at, end - at);
    at = end + 1;
    if ((!best || host < *best) && FoldsTo(decoder, host, folded)) best = host;
  }
  if (!best) return std::nullopt;
  return std::string(*best);
}

HostDos::HostDos(std::filesystem::path currentDir) : currentDir_(std::move(currentDir)) {}

HostDos::~HostDos() {
  for (const Created& c : created_) {
    Discard(c);
    ::close(c.folder);
    ForgetTemporaryFile(c.handle);
  }
  for (const int fd : open_) ::close(fd);
}

int HostDos::Resolve(std::string_view name, std::filesystem::path& hostPath) const {
  if (name.empty()) return pc::doserr::kFileNotFound;
  const auto parts = SplitName(name);
  const bool absolute = parts.front().empty() && parts.size() > 1;
  std::filesystem::path path = absolute ? std::filesystem::path("/") : currentDir_;
  for (std::size_t i = absolute ? 1 : 0; i + 1 < parts.size(); ++i) {
    const std::string_view part = parts[i];
    if (part == "." || part == "..") {
      path /= std::string(part);
      continue;
    }
    if (part.empty() || part.front() == '.') return pc::doserr::kPathNotFound;
    const std::optional<std::string> entry = MatchEntry(path, part);
    if (!entry || !IsDirectory(path / *entry)) return pc::doserr::kPathNotFound;
    path /= *entry;
  }
  const std::string_view last = parts.back();
  if (last == "." || last == "..") {
    hostPath = path / std::string(last);
    return 0;
  }
  if (last.empty() || last.front() == '.') return pc::doserr::kFileNotFound;
  if (const std::optional<std::string> entry = MatchEntry(path, last)) {
    hostPath = path / *entry;
    return 0;
  }
  const auto onDisk = Cp857ToLocale(last);
  if (!onDisk) return pc::doserr::kFileNotFound;
  hostPath = path / *onDisk;
  return 0;
}

int TranslateErrno(int e, bool writing, int& deviceError) {
  switch (e) {
    case ENOENT: return pc::doserr::kFileNotFound;
    case ENOTDIR: case ENAMETOOLONG: case ELOOP: return pc::doserr::kPathNotFound;
    case EMFILE: case ENFILE: return pc::doserr::kTooManyOpenFiles;
    // Every call checks its handle first, so EBADF means the handle is open
    // without the access the call needs, as DOS reports it.
    case EACCES: case EPERM: case EISDIR: case ETXTBSY: case EEXIST: case EBADF:
      return pc::doserr::kAccessDenied;
    case ENOMEM: return pc::doserr::kOutOfMemory;
    case EROFS: deviceError = pc::deverr::kWriteProtect; break;
    case ENOMEDIUM: case ENXIO: case ENODEV: deviceError = pc::deverr::kNotReady; break;
    case EIO: deviceError = writing ? pc::deverr::kWriteFault : pc::deverr::kReadFault; break;
    default: deviceError = pc::deverr::kGeneralFailure; break;
  }
  return pc::kDeviceErrorReturn;
}

int HostDos::NotRegular(bool folder) { return Fail(pc::doserr::kAccessDenied, folder ? EISDIR : 0); }

int HostDos::TakeDeviceError() {
  const int n = deviceError_;
  deviceError_ = -1;
  return n;
}

namespace {

// Whether both paths lead to one existing file: the same device and inode.
bool SameHostFile(const std::filesystem::path& p1, const std::filesystem::path& p2) {
  struct stat s1 {};
  struct stat s2 {};
  if (::stat(p1.c_str(), &s1) != 0 || ::stat(p2.c_str(), &s2) != 0) return false;
  return s1.st_dev == s2.st_dev && s1.st_ino == s2.st_ino;
}

}  // namespace

bool HostDos::SameFile(std::string_view name1, std::string_view name2) const {
  std::filesystem::path p1;
  std::filesystem::path p2;
  if (Resolve(name1, p1) != 0 || Resolve(name2, p2) != 0) return false;
  return SameHostFile(p1, p2);
}

bool HostDos::SamePath(const std::string& path1, const std::string& path2) const {
  if (path1.empty() || path2.empty()) return false;
  return SameHostFile(currentDir_ / path1, currentDir_ / path2);
}

namespace {

std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return t;
}

}  // namespace

void HostDos::GetDate(int& year, int& month, int& day) const {
  const std::tm t = LocalNow();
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

namespace {

bool IsDiskFull(int e) { return e == ENOSPC || e == EDQUOT || e == EFBIG; }

// The mode a new file gets: read and write for all, less the umask.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Follows symbolic links from `path` to the file they lead to, which need
// not exist: `exists` tells, and `st` is that file's status. Gives 0 or the
// errno value; ELOOP after as many links as the kernel follows.
int FollowLinks(std::filesystem::path& path, struct stat& st, bool& exists) {
  constexpr int kMaxLinks = 40;
  for (int links = 0;; ++links) {
    exists = ::lstat(path.c_str(), &st) == 0;
    if (!exists) return errno == ENOENT ? 0 : errno;
    if (!S_ISLNK(st.st_mode)) return 0;
    if (links == kMaxLinks) return ELOOP;
    std::array<char, PATH_MAX> text{};
    const ssize_t n = ::readlink(path.c_str(), text.data(), text.size());
    if (n < 0) return errno;
    if (static_cast<std::size_t>(n) == text.size()) return ENAMETOOLONG;
    const std::filesystem::path to(std::string(text.data(), static_cast<std::size_t>(n)));
    path = to.is_absolute() ? to : path.parent_path() / to;
  }
}

// Gives the unnamed file of fd the name `name` in the folder; 0, or -1 with
// errno set (EEXIST where the name is taken).
int LinkUnnamed(int fd, int folder, const char* name) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, self.c_str(), folder, name, AT_SYMLINK_FOLLOW) == 0) return 0;
  if (errno != ENOENT) return -1;
  // No /proc: the descriptor itself, which only a process that may search
  // every folder (root) can link.
  return ::linkat(fd, "", folder, name, AT_EMPTY_PATH);
}

// Links the unnamed file of fd under a short hidden name of the folder that
// no other file has, which `hidden` becomes. Gives 0 or the errno value.
int LinkHidden(int fd, int folder, std::string& hidden) {
  constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  constexpr int kTries = 100;
  // Only uniqueness counts: a name that is taken is tried again.
  auto seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
              reinterpret_cast<std::uintptr_t>(&hidden);
  for (int i = 0; i < kTries; ++i) {
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    std::uint64_t bits = seed >> 16;
    hidden = ".dvk";
    for (int k = 0; k < 6; ++k, bits /= kLetters.size()) hidden += kLetters[bits % kLetters.size()];
    if (LinkUnnamed(fd, folder, hidden.c_str()) == 0) return 0;
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

// Whether names can only be added to the folder (chattr +a): a file named
// there could neither take another's place nor be removed again.
bool AppendOnly(int folder) {
  struct statx sx {};
  return ::statx(folder, "", AT_EMPTY_PATH, 0, &sx) == 0 && (sx.stx_attributes & STATX_ATTR_APPEND) != 0;
}

// Puts the unnamed file of fd in the place of the file `name` of the
// folder: linked under a hidden name, then renamed over it, with no signal
// ending the program in between. Gives 0 or the errno value; EPERM, with
// nothing linked, where the folder only takes new names.
int LinkOver(int fd, int folder, const char* name) {
  if (AppendOnly(folder)) return EPERM;
  const EndingSignalsHeld held;
  std::string hidden;
  if (const int e = LinkHidden(fd, folder, hidden)) return e;
  if (::renameat(folder, hidden.c_str(), folder, name) == 0) return 0;
  const int e = errno;
  ::unlinkat(folder, hidden.c_str(), 0);
  return e;
}

}  // namespace

std::vector<HostDos::Created>::iterator HostDos::FindCreated(int handle) {
  return std::find_if(created_.begin(), created_.end(), [&](const Created& c) { return c.handle == handle; });
}

int HostDos::Create(std::string_view name, int& handle) {
  std::filesystem::path target;
  if (const int err = Resolve(name, target)) return Fail(err);
  return CreateAt(target, handle);
}

int HostDos::CreatePath(const std::string& path, int& handle) {
  if (path.empty()) return Fail(pc::doserr::kFileNotFound);
  return CreateAt(currentDir_ / path, handle);
}

int HostDos::CreateAt(const std::filesystem::path& given, int& handle) {
  // A link given as the target is written through: the file it leads to is
  // replaced, or created, in its own folder.
  std::filesystem::path target = given;
  struct stat st {};
  bool exists = false;
  // A target that cannot be looked up (a name too long for the file system,
  // a folder that cannot be searched) is refused here, not when it is put
  // in place.
  if (const int e = FollowLinks(target, st, exists)) return Translate(e, true);
  if (exists && !S_ISREG(st.st_mode)) return NotRegular(S_ISDIR(st.st_mode));
  const std::filesystem::path folderPath = target.has_parent_path() ? target.parent_path() : ".";
  Created c{};
  c.folder = ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (c.folder < 0) return Translate(errno, true);
  c.name = target.filename();
  c.replaces = exists;
  // Unnamed, so that nothing named is left of it whatever ends the program;
  // a new file gets read and write for all, less the umask. Open for
  // reading too, as DOS's created handles are.
  int fd = ::openat(c.folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
  std::optional<mode_t> mode;
  if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR)) {
    // The file system makes no unnamed files: a short hidden name of one
    // length instead, so that it fits wherever the target's name fits,
    // which no DOS name reaches. In a folder that only takes new names, it
    // could be neither renamed nor removed.
    if (AppendOnly(c.folder)) {
      ::close(c.folder);
      return Fail(pc::doserr::kAccessDenied, EPERM);
    }
    c.hiddenPath = (folderPath / ".dvkXXXXXX").string();
    fd = CreateTemporaryFile(c.hiddenPath);
    if (fd >= 0) c.hiddenName = std::filesystem::path(c.hiddenPath).filename();
    mode = NewFileMode();
  }
  if (fd < 0) {
    const int error = Translate(errno, true);
    ::close(c.folder);
    return error;
  }
  c.handle = fd;
  if (exists) {
    // The replaced file's owner and group, where the process may set them
    // (root; a group it belongs to), then its mode, which a change of owner
    // may have cut.
    if (::fchown(fd, st.st_uid, st.st_gid) != 0) ::fchown(fd, static_cast<uid_t>(-1), st.st_gid);
    mode = st.st_mode & 07777;
  }
  if (mode && ::fchmod(fd, *mode) != 0) {
    const int error = Translate(errno, true);
    Discard(c);
    ForgetTemporaryFile(fd);
    ::close(fd);
    ::close(c.folder);
    return error;
  }
  open_.push_back(fd);
  created_.push_back(std::move(c));
  handle = fd;
  return 0;
}

int HostDos::WriteOut(int handle) {
  const auto created = FindCreated(handle);
  if (created == created_.end() || created->gathered.empty()) return 0;
  std::size_t done = 0;
  const int e = WriteAll(handle, created->gathered, done);
  created->gathered.erase(0, done);
  if (e == 0) return 0;
  if (!IsDiskFull(e)) return Translate(e, true);
  return Fail(pc::doserr::kDiskFull, e);
}

int HostDos::Place(const Created& c) {
  int e = 0;
  if (!c.hiddenName.empty()) {
    if (::renameat(c.folder, c.hiddenName.c_str(), c.folder, c.name.c_str()) != 0) e = errno;
  } else if (c.replaces) {
    e = LinkOver(c.handle, c.folder, c.name.c_str());
  } else if (LinkUnnamed(c.handle, c.folder, c.name.c_str()) != 0) {
    // A file that came by that name meanwhile is replaced too.
    e = errno == EEXIST ? LinkOver(c.handle, c.folder, c.name.c_str()) : errno;
  }
  if (e != 0) return Translate(e, true);
  // The name is on the disk only once its folder is; a file system that
  // keeps nothing to flush for a folder says EINVAL.
  if (::fsync(c.folder) != 0 && errno != EINVAL) return Translate(errno, true);
  return 0;
}

void HostDos::Discard(const Created& c) {
  if (!c.hiddenName.empty()) ::unlinkat(c.folder, c.hiddenName.c_str(), 0);
}

int HostDos::Commit(int handle) {
  const auto created = FindCreated(handle);
  if (created == created_.end()) return Fail(pc::doserr::kInvalidHandle);
  int error = WriteOut(handle);
  const Created c = std::move(*created);
  created_.erase(created);
  open_.erase(std::find(open_.begin(), open_.end(), handle));
  if (error == 0 && ::fsync(handle) != 0) error = Translate(errno, true);
  if (error == 0) error = Place(c);
  if (error != 0) Discard(c);
  ForgetTemporaryFile(handle);
  // Flushed, its bytes are on the disk: closing it loses none.
  ::close(handle);
  ::close(c.folder);
  // A folder's modification time may not yet show a change made within the
  // same clock tick: what this program changed it reads anew.
  listings_.clear();
  return error;
}

int HostDos::Open(std::string_view name, pc::Access access, int& handle) {
  std::filesystem::path p;
  if (const int err = Resolve(name, p)) return Fail(err);
  return OpenAt(p, access, handle);
}

int HostDos::OpenPath(const std::string& path, pc::Access access, int& handle) {
  if (path.empty()) return Fail(pc::doserr::kFileNotFound);
  return OpenAt(currentDir_ / path, access, handle);
}

int HostDos::OpenAt(const std::filesystem::path& p, pc::Access access, int& handle) {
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
  if (::stat(p.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return NotRegular(S_ISDIR(st.st_mode));
  const int fd = ::open(p.c_str(), flags);
  if (fd < 0) return Translate(errno, access != pc::Access::kRead);
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return NotRegular(S_ISDIR(st.st_mode));
  }
  ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  open_.push_back(fd);
  handle = fd;
  return 0;
}

int HostDos::OpenProgram(int& handle) {
  const int fd = ::open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Translate(errno, false);
  open_.push_back(fd);
  handle = fd;
  return 0;
}

int HostDos::Close(int handle) {
  const auto it = std::find(open_.begin(), open_.end(), handle);
  if (it == open_.end()) return Fail(pc::doserr::kInvalidHandle);
  open_.erase(it);
  // A created file that was never committed is not put in place.
  if (const auto created = FindCreated(handle); created != created_.end()) {
    Discard(*created);
    ForgetTemporaryFile(handle);
    ::close(created->folder);
    created_.erase(created);
  }
  if (::close(handle) != 0 && errno != EINTR) return Translate(errno, true);
  return 0;
}

int HostDos::Read(int handle, void* buffer, int count, int& done) {
  done = 0;
  if (handle != pc::kStandardInput && std::find(open_.begin(), open_.end(), handle) == open_.end()) {
    return Fail(pc::doserr::kInvalidHandle);
  }
  if (const int error = WriteOut(handle)) return error;
  auto* out = static_cast<char*>(buffer);
  while (done < count) {
    const ssize_t n = ::read(handle, out + done, static_cast<std::size_t>(count - done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return Translate(errno, false);
    }
    if (n == 0) break;
    done += static_cast<int>(n);
  }
  return 0;
}

int HostDos::Write(int handle, const void* buffer, int count, int& done) {
  done = 0;
  if (std::find(open_.begin(), open_.end(), handle) == open_.end()) return Fail(pc::doserr::kInvalidHandle);
  const auto* in = static_cast<const char*>(buffer);
  // Nobody sees a created file before Commit, which writes all its bytes
  // out at once.
  if (const auto created = FindCreated(handle); created != created_.end()) {
    try {
      created->gathered.append(in, static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
      return Fail(pc::doserr::kOutOfMemory);
    }
    done = count;
    return 0;
  }
  std::size_t written = 0;
  const int e = WriteAll(handle, {in, static_cast<std::size_t>(count)}, written);
  done = static_cast<int>(written);
  // A full disk is a short write, as DOS reports it.
  if (e == 0 || IsDiskFull(e)) return 0;
  return Translate(e, true);
}

int HostDos::Seek(int handle, std::int64_t offset, pc::SeekFrom from, std::uint64_t& position) {
  if (handle != pc::kStandardInput && std::find(open_.begin(), open_.end(), handle) == open_.end()) {
    return Fail(pc::doserr::kInvalidHandle);
  }
  if (const int error = WriteOut(handle)) return error;
  const int whence = from == pc::SeekFrom::kStart ? SEEK_SET : from == pc::SeekFrom::kCurrent ? SEEK_CUR : SEEK_END;
  const off_t r = ::lseek(handle, offset, whence);
  if (r < 0) return errno == EINVAL ? Fail(pc::doserr::kSeekError) : Translate(errno, false);
  position = static_cast<std::uint64_t>(r);
  return 0;
}

int HostDos::Duplicate(int handle, int& copy) {
  if (std::find(open_.begin(), open_.end(), handle) == open_.end()) return Fail(pc::doserr::kInvalidHandle);
  if (const int error = WriteOut(handle)) return error;
  const int fd = ::fcntl(handle, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return Translate(errno, false);
  open_.push_back(fd);
  copy = fd;
  return 0;
}

int HostDos::GetStamp(int handle, pc::FileStamp& stamp) {
  if (std::find(open_.begin(), open_.end(), handle) == open_.end()) return Fail(pc::doserr::kInvalidHandle);
  if (const int error = WriteOut(handle)) return error;
  struct stat st {};
  if (::fstat(handle, &st) != 0) return Translate(errno, false);
  std::tm t{};
  localtime_r(&st.st_mtime, &t);
  const int year = std::clamp(t.tm_year + 1900, 1980, 2107);
  stamp.date = static_cast<std::uint16_t>(((year - 1980) << 9) | ((t.tm_mon + 1) << 5) | t.tm_mday);
  stamp.time = static_cast<std::uint16_t>((t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec / 2));
  return 0;
}

int HostDos::SetStamp(int handle, pc::FileStamp stamp) {
  if (std::find(open_.begin(), open_.end(), handle) == open_.end()) return Fail(pc::doserr::kInvalidHandle);
  if (const int error = WriteOut(handle)) return error;
  std::tm t{};
  t.tm_year = (stamp.date >> 9) + 80;
  t.tm_mon = ((stamp.date >> 5) & 0x0F) - 1;
  t.tm_mday = stamp.date & 0x1F;
  t.tm_hour = stamp.time >> 11;
  t.tm_min = (stamp.time >> 5) & 0x3F;
  t.tm_sec = (stamp.time & 0x1F) * 2;
  t.tm_isdst = -1;
  const std::time_t when = std::mktime(&t);
  // A stamp that the host's time cannot hold, as mktime says it.
  if (when == static_cast<std::time_t>(-1)) return Fail(pc::doserr::kAccessDenied, EOVERFLOW);
  const timespec times[2] = {{0, UTIME_OMIT}, {when, 0}};
  if (::futimens(handle, times) != 0) return Translate(errno, true);
  return 0;
}

}  // namespace host
