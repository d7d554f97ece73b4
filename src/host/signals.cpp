#include "host/signals.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "host/fd_io.h"

namespace host {

namespace {

// The signals whose default action ends the process and that a handler can
// catch, besides the real-time signals (EndingSignals adds them).
constexpr int kEndingSignals[] = {
    SIGHUP,  SIGINT,  SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM, SIGVTALRM, SIGPROF,
    SIGXCPU, SIGXFSZ, SIGIO,   SIGSYS,  SIGTRAP,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
    // Crashes.
    SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,  SIGABRT,
};

sigset_t EndingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int sig : kEndingSignals) sigaddset(&set, sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) sigaddset(&set, sig);
  return set;
}

// The files being written, for the handler to remove: each slot's
// descriptor (-1 while the slot is free) and path. A system path is shorter
// than PATH_MAX, so every file created has room here. The paths are zero
// until used, so that a run that writes no file touches none of their pages.
constexpr int kMaxTemporaryFiles = 4;  // more than the program ever writes at once
volatile std::sig_atomic_t g_temporaryFds[kMaxTemporaryFiles] = {-1, -1, -1, -1};
char g_temporaryPaths[kMaxTemporaryFiles][PATH_MAX];

// A folder of files for another program, open as g_folderFd (-1: none),
// and that program.
volatile std::sig_atomic_t g_folderFd = -1;
char g_folder[PATH_MAX];
volatile std::sig_atomic_t g_child = -1;

// The work kept (recovery_file.h): made once and never freed, so that a
// signal that comes after the static destructors finds it whole, and
// changed only while the ending signals are held back.
KeptWork* g_work = nullptr;

static_assert(std::atomic<void (*)()>::is_always_lock_free);
std::atomic<void (*)()> g_restoreTerminal{nullptr};

// The handler's own stack: a crash by stack overflow leaves none to run on.
// It is touched only when a signal comes.
alignas(64) char g_handlerStack[64 * 1024];

// How deep EmptyFolder goes into subfolders: deeper than the other program
// makes them (DOSBox's capture folder is one down).
constexpr int kFolderDepth = 8;

// Removes everything in the folder open as dir, subfolders too, through
// descriptors and with async-signal-safe calls only. Entries are read again
// until none is left, or none of those left can be removed.
void EmptyFolder(int dir, int depth) {
  alignas(dirent64) char entries[1024];
  for (bool removed = true; removed;) {
    removed = false;
    if (Uninterrupted([&] { return ::lseek(dir, 0, SEEK_SET); }) != 0) return;
    const ssize_t size = Uninterrupted([&] { return ::getdents64(dir, entries, sizeof entries); });
    for (ssize_t at = 0; at < size;) {
      const auto* entry = reinterpret_cast<const dirent64*>(entries + at);
      at += entry->d_reclen;
      const char* name = entry->d_name;
      if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
      if (Uninterrupted([&] { return ::unlinkat(dir, name, 0); }) == 0) {
        removed = true;
        continue;
      }
      if (errno != EISDIR || depth == 0) continue;
      const int sub =
          Uninterrupted([&] { return ::openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); });
      if (sub < 0) continue;
      EmptyFolder(sub, depth - 1);
      ::close(sub);
      if (Uninterrupted([&] { return ::unlinkat(dir, name, AT_REMOVEDIR); }) == 0) removed = true;
    }
  }
}

// Removes the folder with everything in it and closes its descriptor, with
// async-signal-safe calls only. Its name goes only while it still names
// that folder.
void RemoveFolder(int fd, const char* path) {
  EmptyFolder(fd, kFolderDepth);
  struct stat opened {}, named {};
  if (Uninterrupted([&] { return ::fstat(fd, &opened); }) == 0 &&
      Uninterrupted([&] { return ::fstatat(AT_FDCWD, path, &named, AT_SYMLINK_NOFOLLOW); }) == 0 &&
      opened.st_dev == named.st_dev && opened.st_ino == named.st_ino) {
    Uninterrupted([&] { return ::unlinkat(AT_FDCWD, path, AT_REMOVEDIR); });
  }
  ::close(fd);
}

// Ends the other program and waits for its end, with async-signal-safe
// calls only, so that nothing it writes as it ends comes after its folder's
// removal. Asked by SIGTERM, DOSBox ends at once; a program that ignores
// SIGTERM is killed after a second, since a wait without end would leave
// this program hanging with every ending signal held back, and a user who
// then killed it would leave the folder behind.
void EndChild(pid_t pid) {
  ::kill(pid, SIGTERM);
  constexpr timespec kPause = {0, 10'000'000};
  for (int i = 0; i < 100; ++i) {
    const pid_t ended = ::waitpid(pid, nullptr, WNOHANG);
    if (ended == pid || (ended < 0 && errno != EINTR)) return;
    ::nanosleep(&kPause, nullptr);
  }
  ::kill(pid, SIGKILL);
  while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

void CleanUp() {
  // The work first: it is what the user would miss most.
  const KeptWork* const work = g_work != nullptr && !g_work->bytes.empty() ? g_work : nullptr;
  int number = 0;
  const int workError = work != nullptr ? WriteNumberedFile(work->stem, work->suffix, work->bytes, number) : 0;
  for (int i = 0; i < kMaxTemporaryFiles; ++i) {
    if (g_temporaryFds[i] >= 0) Uninterrupted([&] { return ::unlink(g_temporaryPaths[i]); });
  }
  if (g_child > 0) EndChild(g_child);
  if (g_folderFd >= 0) RemoveFolder(g_folderFd, g_folder);
  if (void (*const restore)() = g_restoreTerminal.load()) restore();
  // Below the screen given back.
  if (work != nullptr) ReportKeptWork(*work, workError, number, STDERR_FILENO);
}

// Cleans up, then ends the program by sig at once, even where it is
// ignored: another ending signal held back meanwhile (a closed pipe's, met
// by the line on standard error) never comes, nor cleans up again.
void CleanUpAndEnd(int sig) {
  CleanUp();
  ::signal(sig, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(sig);
}

// Every ending signal is blocked while it runs (the action's mask).
void OnEndingSignal(int sig) { CleanUpAndEnd(sig); }

// Installs the handler for every ending signal, once: when there is first
// something to clean up.
void CatchEndingSignals() {
  static bool caught = false;
  if (caught) return;
  caught = true;
  const stack_t stack{g_handlerStack, 0, sizeof g_handlerStack};
  ::sigaltstack(&stack, nullptr);
  struct sigaction sa {};
  sa.sa_handler = OnEndingSignal;
  sa.sa_mask = EndingSignals();  // one ending at a time
  sa.sa_flags = SA_RESETHAND | SA_ONSTACK;
  // One call a signal: the handler goes in, and a signal the caller left
  // ignored is put back to ignored (with SIGPIPE ignored, a write to a
  // closed pipe fails instead of ending the program). Blocked meanwhile, an
  // ignored signal cannot reach the handler in between.
  const EndingSignalsHeld held;
  for (int sig = 1; sig <= SIGRTMAX; ++sig) {
    if (!sigismember(&sa.sa_mask, sig)) continue;
    struct sigaction old {};
    if (::sigaction(sig, &sa, &old) == 0 && old.sa_handler == SIG_IGN) ::sigaction(sig, &old, nullptr);
  }
}

}  // namespace

void SetTerminalRestore(void (*restore)()) {
  if (restore != nullptr) CatchEndingSignals();
  g_restoreTerminal.store(restore);
}

void EndBySignal(int sig) {
  // As in the handler: no other ending signal comes meanwhile.
  const EndingSignalsHeld held;
  CleanUpAndEnd(sig);
}

int CreateTemporaryFile(const std::string& path) {
  const auto* const free = std::find(std::begin(g_temporaryFds), std::end(g_temporaryFds), -1);
  if (free == std::end(g_temporaryFds)) {
    errno = EMFILE;
    return -1;
  }
  const auto slot = static_cast<std::size_t>(free - std::begin(g_temporaryFds));
  if (path.size() >= sizeof g_temporaryPaths[slot]) {
    errno = ENAMETOOLONG;
    return -1;
  }
  CatchEndingSignals();
  int fd = -1;
  int error = 0;
  {
    // No signal comes between the file's creation and its slot's taking it.
    const EndingSignalsHeld held;
    std::memcpy(g_temporaryPaths[slot], path.c_str(), path.size() + 1);
    fd = Uninterrupted(
        [&] { return ::open(g_temporaryPaths[slot], O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600); });
    error = errno;
    if (fd >= 0) g_temporaryFds[slot] = fd;
  }
  errno = error;
  return fd;
}

void ForgetTemporaryFile(int fd) {
  for (volatile std::sig_atomic_t& slot : g_temporaryFds) {
    if (slot == fd) slot = -1;
  }
}

int CreateTemporaryFolder(std::string& pattern) {
  if (pattern.size() >= sizeof g_folder) {
    errno = ENAMETOOLONG;
    return -1;
  }
  CatchEndingSignals();
  int fd = -1;
  int error = 0;
  {
    // No signal comes between the folder's creation and the handler's
    // knowing it.
    const EndingSignalsHeld held;
    std::memcpy(g_folder, pattern.c_str(), pattern.size() + 1);
    if (::mkdtemp(g_folder) == nullptr) {
      error = errno;
    } else {
      pattern = g_folder;
      fd = Uninterrupted([] { return ::open(g_folder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC); });
      error = errno;
      // In a folder where others may rename entries, another's folder or
      // link may stand at the name by now: only the private, empty folder
      // of this user is the one made.
      struct stat st {};
      if (fd < 0 && error != ENOTDIR && error != ELOOP) {
        ::rmdir(g_folder);
      } else if (fd < 0 || Uninterrupted([&] { return ::fstat(fd, &st); }) != 0 || st.st_uid != ::geteuid() ||
                 (st.st_mode & 07777) != 0700 || st.st_nlink != 2) {
        if (fd >= 0) ::close(fd);
        fd = -1;
        error = EEXIST;
      }
      if (fd >= 0) g_folderFd = fd;
    }
  }
  errno = error;
  return fd;
}

void RemoveTemporaryFolder() {
  const EndingSignalsHeld held;
  if (g_folderFd < 0) return;
  RemoveFolder(g_folderFd, g_folder);
  g_folderFd = -1;
}

void SetChildProcess(int pid) {
  if (pid > 0) CatchEndingSignals();
  g_child = pid;
}

void KeepWork(const KeptWork& work) {
  if (!work.bytes.empty()) CatchEndingSignals();
  const EndingSignalsHeld held;
  if (g_work == nullptr) g_work = new KeptWork;
  *g_work = work;
}

SavedWork SaveKeptWork() {
  // A signal meanwhile waits, and then finds nothing to write again.
  const EndingSignalsHeld held;
  if (g_work == nullptr) return {};
  SavedWork saved = WriteKeptWork(*g_work);
  g_work->bytes.clear();
  return saved;
}

EndingSignalsHeld::EndingSignalsHeld() {
  const sigset_t ending = EndingSignals();
  ::pthread_sigmask(SIG_BLOCK, &ending, &before_);
}

EndingSignalsHeld::~EndingSignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

}  // namespace host
