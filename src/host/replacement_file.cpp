#include "host/replacement_file.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

#include "host/fd_io.h"
#include "host/signals.h"

namespace host {

namespace {

// The mode a new file gets: read and write for all, less the umask.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

bool IsStreamMode(mode_t mode) { return S_ISCHR(mode) || S_ISFIFO(mode) || S_ISSOCK(mode); }

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// This process's standard output or error where it is the file of status
// st, else -1.
int StandardStreamOf(const struct stat& st) {
  for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
    struct stat own {};
    if (Uninterrupted([&] { return ::fstat(fd, &own); }) == 0 && SameFile(own, st)) return fd;
  }
  return -1;
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
  return path.has_parent_path() ? path.parent_path() : ".";
}

// Whether Linux's protected_symlinks lets this process follow a link that
// `owner` owns in a folder of status `folder`: in a sticky folder that all
// may write to, only a link of the effective user's or of the folder's
// owner's; anywhere else, any link.
bool MayFollow(uid_t owner, const struct stat& folder) {
  constexpr mode_t kShared = S_ISVTX | S_IWOTH;
  return (folder.st_mode & kShared) != kShared || owner == ::geteuid() || owner == folder.st_uid;
}

// Whether the link at path is one of /proc's, which lead to the file of a
// descriptor (/proc/self/fd/1, where /dev/stdout leads) rather than to a
// name: only the kernel can follow them.
bool IsProcLink(const std::filesystem::path& path) {
  struct statfs fs {};
  return Uninterrupted([&] { return ::statfs(FolderOf(path).c_str(), &fs); }) == 0 && fs.f_type == PROC_SUPER_MAGIC;
}

// Follows symbolic links from `path` to the file they lead to, which need
// not exist: `exists` tells, and `st` is that file's status. A link of
// /proc is the last one followed, `path` naming it. Gives 0 or the errno
// value; ELOOP after as many links as the kernel follows; kLinkRefused,
// `refused` naming the link, where one may not be followed.
int FollowLinks(std::filesystem::path& path, struct stat& st, bool& exists, std::filesystem::path& refused) {
  constexpr int kMaxLinks = 40;
  for (int links = 0;; ++links) {
    exists = Uninterrupted([&] { return ::lstat(path.c_str(), &st); }) == 0;
    if (!exists) return errno == ENOENT ? 0 : errno;
    if (!S_ISLNK(st.st_mode)) return 0;
    if (links == kMaxLinks) return ELOOP;
    struct stat folder {};
    if (Uninterrupted([&] { return ::stat(FolderOf(path).c_str(), &folder); }) != 0) return errno;
    if (!MayFollow(st.st_uid, folder)) {
      refused = path;
      return ReplacementFile::kLinkRefused;
    }
    if (IsProcLink(path)) {
      exists = Uninterrupted([&] { return ::stat(path.c_str(), &st); }) == 0;
      return exists || errno == ENOENT ? 0 : errno;
    }
    std::array<char, PATH_MAX> text{};
    const ssize_t n = Uninterrupted([&] { return ::readlink(path.c_str(), text.data(), text.size()); });
    if (n < 0) return errno;
    if (static_cast<std::size_t>(n) == text.size()) return ENAMETOOLONG;
    const std::filesystem::path to(std::string(text.data(), static_cast<std::size_t>(n)));
    path = to.is_absolute() ? to : path.parent_path() / to;
  }
}

// Opens the character device, FIFO or socket at path to write to it, as a
// shell's redirection does (a FIFO waits for its reader); a socket is
// connected to. Gives the descriptor, or -1 with errno set.
int OpenStream(const std::filesystem::path& path, bool socket) {
  if (!socket) return Uninterrupted([&] { return ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC); });
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.native().size() >= sizeof address.sun_path) {
    errno = ENAMETOOLONG;
    return -1;
  }
  std::memcpy(address.sun_path, path.c_str(), path.native().size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // A Unix socket's interrupted connect leaves it unconnected, to be tried
  // again.
  if (Uninterrupted([&] { return ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address); }) ==
      0) {
    return fd;
  }
  const int e = errno;
  ::close(fd);
  errno = e;
  return -1;
}

// Gives the unnamed file of fd the name `name` in the folder; 0, or -1 with
// errno set (EEXIST where the name is taken).
int LinkUnnamed(int fd, int folder, const char* name) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (Uninterrupted([&] { return ::linkat(AT_FDCWD, self.c_str(), folder, name, AT_SYMLINK_FOLLOW); }) == 0) return 0;
  if (errno != ENOENT) return -1;
  // No /proc: the descriptor itself, which only a process that may search
  // every folder (root) can link.
  return Uninterrupted([&] { return ::linkat(fd, "", folder, name, AT_EMPTY_PATH); });
}

// The hidden names of files being written: this, then kHiddenLetters
// letters and digits. Every one has the same short length, so that it fits
// wherever the target's name fits. The first few are slots, tried in turn,
// so that a clean-up finds what a killed writer left by looking at those
// names alone, however many files the folder holds; only a writer among
// more at once in one folder takes a name made at random.
constexpr std::string_view kHiddenPrefix = ".dvk";
constexpr std::string_view kHiddenLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kHiddenLength = 6;
constexpr int kHiddenSlots = 8;

// The hidden name of slot i: .dvk000000, .dvk000001, ...
std::string SlotName(int i) {
  std::string name(kHiddenPrefix);
  name += std::string(kHiddenLength - 1, '0');
  name += static_cast<char>('0' + i);
  return name;
}

// Makes a file of a folder under a hidden name that no other file there
// has, which `hidden` becomes (empty where none was made): `make` is given
// the slots' names, then names made at random, until it fails otherwise
// than with EEXIST. Gives 0 or the errno value.
template <typename Make>
int MakeHidden(std::string& hidden, Make make) {
  int e = EEXIST;
  for (int slot = 0; slot < kHiddenSlots && e == EEXIST; ++slot) {
    hidden = SlotName(slot);
    e = make(hidden);
  }
  // Only uniqueness counts: a name that is taken is tried again. The clock
  // is read only when every slot is taken.
  constexpr int kTries = 100;
  std::uint64_t seed = 0;
  for (int i = 0; i < kTries && e == EEXIST; ++i) {
    if (i == 0) {
      seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
             reinterpret_cast<std::uintptr_t>(&hidden);
    }
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    std::uint64_t bits = seed >> 16;
    hidden = kHiddenPrefix;
    for (std::size_t k = 0; k < kHiddenLength; ++k, bits /= kHiddenLetters.size()) {
      hidden += kHiddenLetters[bits % kHiddenLetters.size()];
    }
    e = make(hidden);
  }
  if (e != 0) hidden.clear();
  return e;
}

// Locks the file of fd as a writer holds its file, for as long as it is
// open: false only where another process holds it (a writer's clean-up
// that found its hidden name as it was made). Where the file system locks
// nothing, no clean-up can lock it either, and none removes it.
bool Hold(int fd) { return Uninterrupted([&] { return ::flock(fd, LOCK_EX | LOCK_NB); }) == 0 || errno != EWOULDBLOCK; }

// Hold for a file that the folder names `name`: false too where the name no
// longer leads to it (a clean-up took it and let it go).
bool HoldNamed(int fd, int folder, const std::string& name) {
  struct stat opened {};
  struct stat named {};
  return Hold(fd) && Uninterrupted([&] { return ::fstat(fd, &opened); }) == 0 &&
         Uninterrupted([&] { return ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW); }) == 0 &&
         SameFile(opened, named);
}

// Removes the regular file `name` of the folder where no process holds it.
void RemoveUnheld(int folder, const char* name) {
  struct stat named {};
  if (Uninterrupted([&] { return ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW); }) != 0 ||
      !S_ISREG(named.st_mode)) {
    return;
  }
  const int fd = Uninterrupted(
      [&] { return ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC); });
  if (fd < 0) return;
  // A shared lock, which a file opened only for reading can take (also on
  // NFS), and which a writer's lock keeps out.
  struct stat opened {};
  if (Uninterrupted([&] { return ::fstat(fd, &opened); }) == 0 && SameFile(opened, named) &&
      Uninterrupted([&] { return ::flock(fd, LOCK_SH | LOCK_NB); }) == 0) {
    Uninterrupted([&] { return ::unlinkat(folder, name, 0); });
  }
  ::close(fd);
}

// Removes the files of the folder under the slots' hidden names that no
// writer holds: what writers killed by SIGKILL left. Nothing else is
// touched, and the folder is not read: a few names are looked up.
void RemoveLeftovers(int folder) {
  for (int slot = 0; slot < kHiddenSlots; ++slot) RemoveUnheld(folder, SlotName(slot).c_str());
}

// Links the unnamed file of fd under a short hidden name of the folder that
// no other file has, which `hidden` becomes. Gives 0 or the errno value.
int LinkHidden(int fd, int folder, std::string& hidden) {
  return MakeHidden(hidden,
                    [&](const std::string& name) { return LinkUnnamed(fd, folder, name.c_str()) == 0 ? 0 : errno; });
}

// Whether names can only be added to the folder (chattr +a): a file named
// there could neither take another's place nor be removed again.
bool AppendOnly(int folder) {
  struct statx sx {};
  return Uninterrupted([&] { return ::statx(folder, "", AT_EMPTY_PATH, 0, &sx); }) == 0 &&
         (sx.stx_attributes & STATX_ATTR_APPEND) != 0;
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
  if (Uninterrupted([&] { return ::renameat(folder, hidden.c_str(), folder, name); }) == 0) return 0;
  const int e = errno;
  Uninterrupted([&] { return ::unlinkat(folder, hidden.c_str(), 0); });
  return e;
}

}  // namespace

bool IsStream(const std::filesystem::path& path) {
  struct stat st {};
  return Uninterrupted([&] { return ::stat(path.c_str(), &st); }) == 0 &&
         (IsStreamMode(st.st_mode) || StandardStreamOf(st) >= 0);
}

ReplacementFile::ReplacementFile(ReplacementFile&& other) noexcept { *this = std::move(other); }

ReplacementFile& ReplacementFile::operator=(ReplacementFile&& other) noexcept {
  if (this != &other) {
    Discard();
    fd_ = std::exchange(other.fd_, -1);
    folder_ = std::exchange(other.folder_, -1);
    name_ = std::exchange(other.name_, {});
    replaces_ = std::exchange(other.replaces_, false);
    hiddenName_ = std::exchange(other.hiddenName_, {});
    placed_ = std::exchange(other.placed_, false);
    refusedLink_ = std::exchange(other.refusedLink_, {});
  }
  return *this;
}

int ReplacementFile::Open(const std::filesystem::path& target, Takes takes) {
  Discard();
  placed_ = false;
  refusedLink_.clear();
  std::filesystem::path path = target;
  struct stat st {};
  bool exists = false;
  if (const int e = FollowLinks(path, st, exists, refusedLink_)) return e;
  if (exists && S_ISDIR(st.st_mode)) return EISDIR;
  const bool streams = takes == Takes::kFilesAndStreams;
  if (const int own = exists && streams ? StandardStreamOf(st) : -1; own >= 0) {
    // Written to as the descriptor is, as a redirection has it: a file
    // there at its offset, also where it only appends, or a socket.
    fd_ = ::fcntl(own, F_DUPFD_CLOEXEC, 0);
    return fd_ >= 0 ? 0 : errno;
  }
  if (exists && !S_ISREG(st.st_mode)) {
    if (!streams || !IsStreamMode(st.st_mode)) return kNotRegular;
    fd_ = OpenStream(path, S_ISSOCK(st.st_mode));
    return fd_ >= 0 ? 0 : errno;
  }
  const std::filesystem::path folderPath = FolderOf(path);
  folder_ = Uninterrupted([&] { return ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
  if (folder_ < 0) return errno;
  RemoveLeftovers(folder_);
  name_ = path.filename();
  replaces_ = exists;
  // Open for reading too, so that what was written can be read back.
  fd_ = Uninterrupted([&] { return ::openat(folder_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666); });
  int error = fd_ < 0 ? errno : 0;
  if (error == 0) Hold(fd_);  // a fresh file, which nobody else can hold
  std::optional<mode_t> mode;
  if (error == EOPNOTSUPP || error == EISDIR) {
    // The file system makes no unnamed files. In a folder that only takes
    // new names, a hidden one could be neither renamed nor removed.
    if (AppendOnly(folder_)) {
      error = EPERM;
    } else {
      error = MakeHidden(hiddenName_, [&](const std::string& name) {
        fd_ = CreateTemporaryFile((folderPath / name).string());
        if (fd_ < 0) return errno;
        if (HoldNamed(fd_, folder_, name)) return 0;
        // Another writer's clean-up has it: that one removes it.
        ForgetTemporaryFile(fd_);
        ::close(fd_);
        fd_ = -1;
        return EEXIST;
      });
      mode = NewFileMode();
    }
  }
  if (error == 0 && exists) {
    // The replaced file's owner and group, where the process may set them
    // (root; a group it belongs to), then its mode, which a change of owner
    // may have cut.
    if (Uninterrupted([&] { return ::fchown(fd_, st.st_uid, st.st_gid); }) != 0) {
      Uninterrupted([&] { return ::fchown(fd_, static_cast<uid_t>(-1), st.st_gid); });
    }
    mode = st.st_mode & 07777;
  }
  if (error == 0 && mode && Uninterrupted([&] { return ::fchmod(fd_, *mode); }) != 0) error = errno;
  if (error != 0) Discard();
  return error;
}

int ReplacementFile::Commit() {
  if (folder_ < 0) return Close();  // a stream
  int error = Uninterrupted([&] { return ::fsync(fd_); }) == 0 ? 0 : errno;
  if (error == 0) error = PutInPlace();
  placed_ = error == 0;
  // The name is on the disk only once its folder is; a file system that
  // keeps nothing to flush for a folder says EINVAL.
  if (error == 0 && Uninterrupted([&] { return ::fsync(folder_); }) != 0 && errno != EINVAL) error = errno;
  // Flushed, its bytes are on the disk: closing it loses none.
  if (error != 0) {
    Discard();
  } else {
    Close();
  }
  return error;
}

int ReplacementFile::PutInPlace() {
  if (!hiddenName_.empty()) {
    if (Uninterrupted([&] { return ::renameat(folder_, hiddenName_.c_str(), folder_, name_.c_str()); }) != 0) {
      return errno;
    }
    // Renamed, it has a hidden name no more.
    ForgetTemporaryFile(fd_);
    hiddenName_.clear();
    return 0;
  }
  if (replaces_) return LinkOver(fd_, folder_, name_.c_str());
  if (LinkUnnamed(fd_, folder_, name_.c_str()) == 0) return 0;
  // A file that came by that name meanwhile is replaced too.
  return errno == EEXIST ? LinkOver(fd_, folder_, name_.c_str()) : errno;
}

int ReplacementFile::Discard() {
  if (!hiddenName_.empty()) {
    Uninterrupted([&] { return ::unlinkat(folder_, hiddenName_.c_str(), 0); });
    ForgetTemporaryFile(fd_);
    hiddenName_.clear();
  }
  return Close();
}

int ReplacementFile::Close() {
  int error = 0;
  if (fd_ >= 0 && ::close(fd_) != 0 && errno != EINTR) error = errno;
  if (folder_ >= 0) ::close(folder_);
  fd_ = -1;
  folder_ = -1;
  name_.clear();
  replaces_ = false;
  hiddenName_.clear();
  return error;
}

}  // namespace host
