#include "host/replacement_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "host/signals.h"

namespace host {

namespace {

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

// The hidden names of files being written: this, then kHiddenLetters
// letters and digits. Every one has the same short length, so that it fits
// wherever the target's name fits.
constexpr std::string_view kHiddenPrefix = ".dvk";
constexpr int kHiddenLetters = 6;

// Makes a file of a folder under a hidden name that no other file there
// has, which `hidden` becomes (empty where none was made): `make` is given
// names until it fails otherwise than with EEXIST. Gives 0 or the errno
// value.
template <typename Make>
int MakeHidden(std::string& hidden, Make make) {
  constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  constexpr int kTries = 100;
  // Only uniqueness counts: a name that is taken is tried again.
  auto seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
              reinterpret_cast<std::uintptr_t>(&hidden);
  int e = EEXIST;
  for (int i = 0; i < kTries && e == EEXIST; ++i) {
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    std::uint64_t bits = seed >> 16;
    hidden = kHiddenPrefix;
    for (int k = 0; k < kHiddenLetters; ++k, bits /= kLetters.size()) hidden += kLetters[bits % kLetters.size()];
    e = make(hidden);
  }
  if (e != 0) hidden.clear();
  return e;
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

ReplacementFile::ReplacementFile(ReplacementFile&& other) noexcept { *this = std::move(other); }

ReplacementFile& ReplacementFile::operator=(ReplacementFile&& other) noexcept {
  if (this != &other) {
    Discard();
    fd_ = std::exchange(other.fd_, -1);
    folder_ = std::exchange(other.folder_, -1);
    name_ = std::exchange(other.name_, {});
    replaces_ = std::exchange(other.replaces_, false);
    hiddenName_ = std::exchange(other.hiddenName_, {});
  }
  return *this;
}

int ReplacementFile::Open(const std::filesystem::path& target) {
  Discard();
  std::filesystem::path path = target;
  struct stat st {};
  bool exists = false;
  if (const int e = FollowLinks(path, st, exists)) return e;
  if (exists && !S_ISREG(st.st_mode)) return S_ISDIR(st.st_mode) ? EISDIR : kNotRegular;
  const std::filesystem::path folderPath = path.has_parent_path() ? path.parent_path() : ".";
  folder_ = ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_ < 0) return errno;
  name_ = path.filename();
  replaces_ = exists;
  // Open for reading too, so that what was written can be read back.
  fd_ = ::openat(folder_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
  int error = fd_ < 0 ? errno : 0;
  std::optional<mode_t> mode;
  if (error == EOPNOTSUPP || error == EISDIR) {
    // The file system makes no unnamed files. In a folder that only takes
    // new names, a hidden one could be neither renamed nor removed.
    if (AppendOnly(folder_)) {
      error = EPERM;
    } else {
      error = MakeHidden(hiddenName_, [&](const std::string& name) {
        fd_ = CreateTemporaryFile((folderPath / name).string());
        return fd_ >= 0 ? 0 : errno;
      });
      mode = NewFileMode();
    }
  }
  if (error == 0 && exists) {
    // The replaced file's owner and group, where the process may set them
    // (root; a group it belongs to), then its mode, which a change of owner
    // may have cut.
    if (::fchown(fd_, st.st_uid, st.st_gid) != 0) ::fchown(fd_, static_cast<uid_t>(-1), st.st_gid);
    mode = st.st_mode & 07777;
  }
  if (error == 0 && mode && ::fchmod(fd_, *mode) != 0) error = errno;
  if (error != 0) Discard();
  return error;
}

int ReplacementFile::Commit() {
  int error = ::fsync(fd_) == 0 ? 0 : errno;
  if (error == 0) error = PutInPlace();
  // The name is on the disk only once its folder is; a file system that
  // keeps nothing to flush for a folder says EINVAL.
  if (error == 0 && ::fsync(folder_) != 0 && errno != EINVAL) error = errno;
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
    if (::renameat(folder_, hiddenName_.c_str(), folder_, name_.c_str()) != 0) return errno;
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
    ::unlinkat(folder_, hiddenName_.c_str(), 0);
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
